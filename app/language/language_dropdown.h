#pragma once
// The language choice: one option per possible language, in the order of PossibleLanguages, on a
// dropdown that starts with no options: the language's picture and its name in itself
// (LanguageOwnName), so a reader of any language finds their own. It shows the current language and
// sets the language the user picks. Without a dropdown on its object it says so once at Awake and
// does nothing.
#include <vector>

#include "app/language/language_subscription.h"
#include "app/language/localized_sprite.h"
#include "platform/core/component.h"

namespace platform {
class Dropdown;
}

namespace Language {

class LanguageDropdown : public platform::Component {
 public:
  // Scene field: the picture that stands for each language.
  std::vector<LocalizedSprite> imageForLanguages;

  void Describe(platform::Describer& d) override;
  // Appends the six options.
  void Awake() override;
  // Selects the current language, then starts listening to the dropdown, so the first
  // selection sets nothing.
  void Start() override;

 private:
  // An index outside the possible languages (options left in the scene) leaves the language.
  void SetLanguage(int dropdownIndex);
  void LanguageChange(LanguageId language);

  platform::Dropdown* _dropdown = nullptr;
  LanguageSubscription _languageChange;
};

}  // namespace Language
