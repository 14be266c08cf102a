/*
 * Keeps one text per language in a map and chooses among them at each Show, so a language change
 * between two calls takes effect. The chosen text goes to NativeMessageBoxWrapper.
 */
#include "app/ui/native_message_box/message_box.h"

#include "app/language/now_language.h"
#include "app/ui/native_message_box/native_message_box_wrapper.h"
#include "platform/core/errors.h"

namespace UI::NativeMessageBox {

MessageBox::MessageBox(const std::vector<Language::LocalizedString>& localizedTexts) {
  for (const auto& text : localizedTexts) {
    // emplace keeps the first entry and reports the second, which is thrown as an error instead of
    // being silently dropped.
    if (!_localizedTexts.emplace(text.Language, text.Item).second) {
      throw platform::DuplicateKeyError("An item with the same key has already been added. Key: " +
                                        Language::LanguageIdToString(text.Language));
    }
  }
}

void MessageBox::Show() const {
  auto current = Language::NowLanguage::Instance().Language();
  auto it = _localizedTexts.find(current);
  if (it == _localizedTexts.end()) it = _localizedTexts.find(Language::LanguageId::English);
  if (it == _localizedTexts.end()) {
    // Names the current language, although English was looked up too.
    throw platform::KeyNotFoundError("The given key '" + Language::LanguageIdToString(current) +
                                     "' was not present in the dictionary.");
  }
  NativeMessageBoxWrapper::Show(it->second);
}

}  // namespace UI::NativeMessageBox
