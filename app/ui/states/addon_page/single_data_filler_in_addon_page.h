#pragma once
// Bound to a button of one add-on: fills the addon page from its record and opens it, and may
// ask for an interstitial by chance first.
#include "platform/core/component.h"

namespace UI::UIStates::AddonPageScripts {

class AddonPage;
class AddonPageData;

class SingleDataFillerInAddonPage : public platform::Component {
 public:
  // Scene fields.
  AddonPageData* addonPageData = nullptr;
  AddonPage* addonPage = nullptr;

  void Describe(platform::Describer& d) override;

  void SetDataToAddonPageAndShow();
  // One chance in four of an interstitial; without an ad controller nothing is asked.
  void ShowInterAdWithChance();
};

}  // namespace UI::UIStates::AddonPageScripts
