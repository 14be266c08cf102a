/*
 * Adapts a FullScreenUnit to the IAds interface for AppLovin interstitials; the overrides only
 * forward, so the values given to the constructor decide the behaviour.
 */
#include "app/ads/applovin/app_lovin_interstitial_ad.h"

#include <utility>

#include "app/ads/settings/ad_settings.h"
#include "platform/ads/applovin/sdk.h"

namespace AD::AppLovin {

// The id is read once, here, and a later change of the setting does not reach the unit. The null
// means that failed loads write no log line.
AppLovinInterstitialAd::AppLovinInterstitialAd(::AD::Settings::AdSettings* adSettings)
    : _unit(adSettings->appLovinInterstitialAdUnitId.Value(),
            {&platform::ads::applovin::Sdk::Interstitial(), true, ::AD::AdsResult::Error, nullptr,
             "Interstitial failed to display with error code: ", "Interstitial dismissed"}) {}

AppLovinInterstitialAd::~AppLovinInterstitialAd() = default;

void AppLovinInterstitialAd::ShowAd(::AD::AdsResultAction resultAction) {
  _unit.ShowAd(std::move(resultAction));
}

bool AppLovinInterstitialAd::IsAdLoaded() {
  return _unit.IsAdLoaded();
}

void AppLovinInterstitialAd::LoadAd() {
  _unit.LoadAd();
}

}  // namespace AD::AppLovin
