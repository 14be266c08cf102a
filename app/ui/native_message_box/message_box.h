#pragma once
// One failure message in several languages, shown through the device's own message surface in
// the current language (English when the current one is missing).
#include <map>
#include <vector>

#include "app/language/localized_string.h"

namespace UI::NativeMessageBox {

class MessageBox {
 public:
  // Throws DuplicateKeyError when a language is listed twice.
  explicit MessageBox(const std::vector<Language::LocalizedString>& localizedTexts);
  // Throws KeyNotFoundError, showing nothing, when neither the current language nor English is
  // configured.
  void Show() const;

 private:
  std::map<Language::LanguageId, std::string> _localizedTexts;
};

}  // namespace UI::NativeMessageBox
