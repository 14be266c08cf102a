#include "app/language/text_localization.h"

#include "app/language/now_language.h"
#include "platform/core/errors.h"
#include "platform/core/screen_object.h"
#include "platform/ui/text.h"

namespace Language {

void TextLocalization::Describe(platform::Describer& d) {
  d.Field("OnAwakeLocalizedTexts", OnAwakeLocalizedTexts);
  d.Method("SetTextToActualLanguage", &TextLocalization::SetTextToActualLanguage);
}

void TextLocalization::Initialize() {
  if (_isInitialized) return;
  _textLabel = GetComponent<platform::Text>();
  if (!_textLabel)
    throw platform::InvalidOperationError("The localized text " + Object()->Path() +
                                          " has no Text on its object.");
  _textAutoSize = std::make_unique<TextAutoSize>(Object(), _textLabel);
  _isInitialized = true;
}

void TextLocalization::Awake() {
  Initialize();
  _localizedTexts = {};
  SetLocales(OnAwakeLocalizedTexts);
}

void TextLocalization::Start() {
  SetTextToLanguage(NowLanguage::Instance().Language());
  _languageChange.Listen([this](LanguageId language) { SetTextToLanguage(language); });
}

void TextLocalization::SetLocales(const std::vector<LocalizedString>& localizedTexts) {
  if (localizedTexts.empty()) return;
  std::map<LanguageId, std::string> texts;
  for (const auto& text : localizedTexts) {
    if (!texts.emplace(text.Language, text.Item).second)
      throw platform::DuplicateKeyError("An item with the same key has already been added. Key: " +
                                        LanguageIdToString(text.Language));
  }
  _localizedTexts = std::move(texts);
}

void TextLocalization::SetTextToActualLanguage() {
  SetTextToLanguage(NowLanguage::Instance().Language());
}

void TextLocalization::SetTextToLanguage(LanguageId language) {
  Initialize();
  auto it = _localizedTexts.find(language);
  if (it == _localizedTexts.end())
    it = _localizedTexts.find(NowLanguage::Instance().PossibleLanguages().front());
  if (it != _localizedTexts.end()) _textLabel->SetText(it->second);
  _textAutoSize->ReboundRectHeightFitText();
}

}  // namespace Language
