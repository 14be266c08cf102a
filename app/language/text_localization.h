#pragma once
// One text in the current language: the entry for the current language, else English, else the
// text stays as it is. Code may hand it new texts at any time (SetLocales); every refresh refits
// the box's height to the text. It follows the language while it lives. Without a Text on its
// object it says so once and shows nothing, whoever calls it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/language/localized_string.h"
#include "app/language/text_auto_size.h"
#include "platform/core/component.h"
#include "platform/core/scoped_connection.h"

namespace platform {
class Text;
}

namespace Language {

class TextLocalization : public platform::Component {
 public:
  // Scene field: the texts taken when the component is created; may be empty.
  std::vector<LocalizedString> OnAwakeLocalizedTexts;

  void Describe(platform::Describer& d) override;
  void Awake() override;
  void Start() override;

  // Replaces the texts in force unless `localizedTexts` is empty; does not refresh the text. A
  // language listed twice throws DuplicateKeyError and keeps the texts in force.
  void SetLocales(const std::vector<LocalizedString>& localizedTexts);
  // Shows the text of the current language and refits the box.
  void SetTextToActualLanguage();

 private:
  void Initialize();
  void SetTextToLanguage(LanguageId language);

  platform::Text* _textLabel = nullptr;
  std::unique_ptr<TextAutoSize> _textAutoSize;
  std::map<LanguageId, std::string> _localizedTexts;
  bool _isInitialized = false;
  // On the run's language state, which outlives this component.
  platform::ScopedConnection _languageChange;
};

}  // namespace Language
