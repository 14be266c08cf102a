/*
 * Shows one of several texts on a Text component and then fits the box's height to it. SetLocales
 * fills the map and SetTextToLanguage reads it; Start makes the first call and subscribes for
 * later changes. Initialize finds the label and may be reached from Awake or from an earlier
 * outside call, so it runs its body once.
 */
#include "app/language/text_localization.h"

#include "app/language/now_language.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/ui/text.h"

namespace Language {

void TextLocalization::Describe(platform::Describer& d) {
  d.Field("OnAwakeLocalizedTexts", OnAwakeLocalizedTexts);
  d.Method("SetTextToActualLanguage", &TextLocalization::SetTextToActualLanguage);
}

void TextLocalization::Initialize() {
  if (_isInitialized) return;
  // Set before the lookup, so a missing Text is not looked for or logged again.
  _isInitialized = true;
  _textLabel = GetComponent<platform::Text>();
  // Said once; the component then shows nothing, whoever calls it.
  if (!_textLabel) {
    platform::Log::Error("Language.TextLocalization on " + Object()->Path() + " has no Text");
    return;
  }
  _textAutoSize = std::make_unique<TextAutoSize>(Object(), _textLabel);
}

void TextLocalization::Awake() {
  Initialize();
  // Texts given through SetLocales before Awake are dropped here, even when the scene's list is
  // empty.
  _localizedTexts = {};
  SetLocales(OnAwakeLocalizedTexts);
}

void TextLocalization::Start() {
  if (!_textLabel) return;
  SetTextToLanguage(NowLanguage::Instance().Language());
  _languageChange = NowLanguage::Instance().OnLanguageChange.Add(
      [this](LanguageId language) { SetTextToLanguage(language); });
}

void TextLocalization::SetLocales(const std::vector<LocalizedString>& localizedTexts) {
  // An empty list keeps the earlier texts. A new list replaces them in the map only; the label
  // changes at the next SetTextToLanguage.
  if (localizedTexts.empty()) return;
  // Built aside, so a duplicate language throws with the old texts still whole.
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
  if (!_textLabel) return;
  auto it = _localizedTexts.find(language);
  if (it == _localizedTexts.end())
    it = _localizedTexts.find(NowLanguage::Instance().PossibleLanguages().front());
  // With neither text the label keeps its words, but the box is still fitted. _textAutoSize exists
  // whenever _textLabel does, as Initialize sets both.
  if (it != _localizedTexts.end()) _textLabel->SetText(it->second);
  _textAutoSize->ReboundRectHeightFitText();
}

}  // namespace Language
