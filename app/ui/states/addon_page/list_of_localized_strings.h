#pragma once
// One paragraph of an add-on description, in several languages.
#include <vector>

#include "app/language/localized_string.h"
#include "platform/core/describer.h"

namespace UI::UIStates::AddonPageScripts {

struct ListOfLocalizedStrings {
  std::vector<Language::LocalizedString> LocalizedDescription;

  bool operator==(const ListOfLocalizedStrings&) const = default;

  void Describe(platform::Describer& d) { d.Field("LocalizedDescription", LocalizedDescription); }
};

}  // namespace UI::UIStates::AddonPageScripts
