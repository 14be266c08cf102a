/*
 * Keeps a dropdown and the app's language in step, both ways. Awake adds one option per possible
 * language, so an option's index doubles as the position in PossibleLanguages, and LanguageChange
 * and SetLanguage convert between the two. That holds only while the dropdown had no options
 * before Awake and the list keeps its order.
 */
#include "app/language/language_dropdown.h"

#include <algorithm>
#include <string>

#include "app/language/now_language.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/ui/dropdown.h"

namespace Language {

void LanguageDropdown::Describe(platform::Describer& d) {
  d.Field("imageForLanguages", imageForLanguages);
}

void LanguageDropdown::Awake() {
  _dropdown = GetComponent<platform::Dropdown>();
  if (!_dropdown) {
    platform::Log::Error("Language.LanguageDropdown on " + Object()->Path() + " has no Dropdown");
    return;
  }
  std::vector<platform::DropdownOption> options;
  for (LanguageId language : NowLanguage::Instance().PossibleLanguages()) {
    platform::DropdownOption option;
    option.text = LanguageOwnName(language);
    // The first entry for a language wins if it is listed twice; a language without an entry gets
    // an option with text alone.
    auto it = std::find_if(imageForLanguages.begin(), imageForLanguages.end(),
                           [language](const LocalizedSprite& s) { return s.Language == language; });
    if (it != imageForLanguages.end()) option.image = it->Item;
    options.push_back(option);
  }
  _dropdown->AddOptions(options);
}

void LanguageDropdown::Start() {
  // LanguageChange uses _dropdown unchecked, so this return, which also skips both subscriptions,
  // is what keeps a null pointer from it.
  if (!_dropdown) return;
  LanguageChange(NowLanguage::Instance().Language());
  _languageChange.Listen([this](LanguageId language) { LanguageChange(language); });
  _dropdown->onValueChanged.AddListener([this](int index) { SetLanguage(index); });
}

void LanguageDropdown::LanguageChange(LanguageId language) {
  const auto& languages = NowLanguage::Instance().PossibleLanguages();
  auto it = std::find(languages.begin(), languages.end(), language);
  // A language that is not in the list leaves the selection as it was.
  if (it != languages.end()) _dropdown->SetValue(static_cast<int>(it - languages.begin()));
}

void LanguageDropdown::SetLanguage(int dropdownIndex) {
  const auto& languages = NowLanguage::Instance().PossibleLanguages();
  // With six languages, 0 to 5 pass and 6 is logged; the check must come before the list is
  // indexed.
  if (dropdownIndex < 0 || dropdownIndex >= static_cast<int>(languages.size())) {
    platform::Log::Error("The language dropdown " + Object()->Path() + " has no language at " +
                         "option " + std::to_string(dropdownIndex) + "; the language stays.");
    return;
  }
  NowLanguage::Instance().SetLanguage(languages[dropdownIndex]);
}

}  // namespace Language
