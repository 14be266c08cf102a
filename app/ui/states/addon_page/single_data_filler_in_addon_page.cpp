/*
 * Exposes two independent actions to the scene: one fills and opens the page, the other makes a
 * draw and perhaps asks for an interstitial. Neither calls the other, so whether both run, and in
 * what order, depends on what is bound to them.
 */
#include "app/ui/states/addon_page/single_data_filler_in_addon_page.h"

#include "app/ads/ads_controller.h"
#include "app/ui/states/addon_page/addon_page.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "app/ui/states/addon_page/fill_addon_page.h"
#include "app/ui/states/addon_page/percent_draw.h"

namespace UI::UIStates::AddonPageScripts {

namespace {
// 25 chances in 100.
constexpr int kInterAdMaxDraw = 24;
}  // namespace

void SingleDataFillerInAddonPage::Describe(platform::Describer& d) {
  d.Field("addonPageData", addonPageData);
  d.Field("addonPage", addonPage);
  d.Method("SetDataToAddonPageAndShow", &SingleDataFillerInAddonPage::SetDataToAddonPageAndShow);
  d.Method("ShowInterAdWithChance", &SingleDataFillerInAddonPage::ShowInterAdWithChance);
}

void SingleDataFillerInAddonPage::SetDataToAddonPageAndShow() {
  FillAddonPageAndShow(*this, addonPage, addonPageData);
}

void SingleDataFillerInAddonPage::ShowInterAdWithChance() {
  // A draw of 24 goes on to the ad, 25 returns.
  if (DrawPercent(*this) > kInterAdMaxDraw) return;
  if (auto* controller = AD::AdsController::Instance()) controller->ShowInterAd({});
}

}  // namespace UI::UIStates::AddonPageScripts
