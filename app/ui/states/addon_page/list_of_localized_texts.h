#pragma once
// The description paragraphs of an add-on, in order.
#include <vector>

#include "app/ui/states/addon_page/list_of_localized_strings.h"
#include "platform/core/describer.h"

namespace UI::UIStates::AddonPageScripts {

struct ListOfLocalizedTexts {
  std::vector<ListOfLocalizedStrings> LocalizedTexts;

  bool operator==(const ListOfLocalizedTexts&) const = default;

  void Describe(platform::Describer& d) { d.Field("LocalizedTexts", LocalizedTexts); }
};

}  // namespace UI::UIStates::AddonPageScripts
