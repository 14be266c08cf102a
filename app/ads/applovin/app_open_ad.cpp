/*
 * Acts as a mediation with a single network: it derives from the mediation base class but hands
 * its calls directly to its own FullScreenUnit.
 */
#include "app/ads/applovin/app_open_ad.h"

#include <utility>

#include "app/ads/settings/ad_settings.h"
#include "platform/ads/applovin/sdk.h"

namespace Assets::Scripts::AD::Applovin {

// With true and Error, a show request without a ready ad sets the time scale to 0 and back to 1
// within the same call, then reports Error.
AppOpenAd::AppOpenAd(::AD::Settings::AdSettings* adSettings)
    : AdMediationBaseClass(adSettings),
      _unit(adSettings->appLovinAppOpenAdUnitId.Value(),
            {&platform::ads::applovin::Sdk::AppOpen(), true, ::AD::AdsResult::Error, nullptr,
             "Interstitial failed to display with error code: ", "Interstitial dismissed"}) {}

AppOpenAd::~AppOpenAd() = default;

void AppOpenAd::ShowAd(::AD::AdsResultAction resultAction) {
  _unit.ShowAd(std::move(resultAction));
}

bool AppOpenAd::IsAdLoaded() {
  return _unit.IsAdLoaded();
}

void AppOpenAd::LoadAd() {
  _unit.LoadAd();
}

}  // namespace Assets::Scripts::AD::Applovin
