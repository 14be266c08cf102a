/*
 * Makes one random draw, perhaps asks for an interstitial, and passes its two scene fields on to
 * the shared fill-and-show function, which checks them.
 */
#include "app/ui/states/addon_page/card_data_filler_in_addon_page.h"

#include "app/ads/ads_controller.h"
#include "app/ui/states/addon_page/addon_page.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "app/ui/states/addon_page/fill_addon_page.h"
#include "app/ui/states/addon_page/percent_draw.h"

namespace EditorScripts::AddonPageScripts {

namespace {
// 26 chances in 100, one more than the single filler's.
constexpr int kInterAdMaxDraw = 25;
}  // namespace

void CardDataFillerInAddonPage::Describe(platform::Describer& d) {
  d.Field("addonPageData", addonPageData);
  d.Field("addonPage", addonPage);
  d.Method("SetDataToAddonPageAndShow", &CardDataFillerInAddonPage::SetDataToAddonPageAndShow);
}

void CardDataFillerInAddonPage::SetDataToAddonPageAndShow() {
  // The draw runs from 0 to 99, so 25 still asks for the ad and 26 does not; if the draw throws,
  // the page is neither filled nor shown.
  if (UI::UIStates::AddonPageScripts::DrawPercent(*this) <= kInterAdMaxDraw)
    if (auto* controller = AD::AdsController::Instance()) controller->ShowInterAd({});
  UI::UIStates::AddonPageScripts::FillAddonPageAndShow(*this, addonPage, addonPageData);
}

}  // namespace EditorScripts::AddonPageScripts
