#pragma once
// Bound to a card that stands for an add-on: may ask for an interstitial by chance, then fills
// the addon page and opens it at once, without waiting for the ad.
#include "platform/core/component.h"

namespace UI::UIStates::AddonPageScripts {
class AddonPage;
class AddonPageData;
}  // namespace UI::UIStates::AddonPageScripts

namespace EditorScripts::AddonPageScripts {

class CardDataFillerInAddonPage : public platform::Component {
 public:
  // Scene fields.
  UI::UIStates::AddonPageScripts::AddonPageData* addonPageData = nullptr;
  UI::UIStates::AddonPageScripts::AddonPage* addonPage = nullptr;

  void Describe(platform::Describer& d) override;

  void SetDataToAddonPageAndShow();
};

}  // namespace EditorScripts::AddonPageScripts
