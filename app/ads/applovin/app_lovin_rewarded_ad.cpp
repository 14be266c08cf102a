/*
 * Adapts a FullScreenUnit to the IAds interface for AppLovin rewarded ads, with show, readiness
 * and load calls passed straight to the unit.
 */
#include "app/ads/applovin/app_lovin_rewarded_ad.h"

#include <utility>

#include "app/ads/settings/ad_settings.h"
#include "platform/ads/applovin/sdk.h"

namespace AD::AppLovin {

// The false keeps the unit away from the time scale. Here failed loads are logged, while the
// closing null leaves the hiding of the ad without a log line.
AppLovinRewardedAd::AppLovinRewardedAd(::AD::Settings::AdSettings* adSettings)
    : _unit(adSettings->appLovinRewardedAdUnitId.Value(),
            {&platform::ads::applovin::Sdk::Rewarded(), false, ::AD::AdsResult::NotReady,
             "rewardedAd loadAdError Message is ",
             "Rewarded ad failed to display with error code: ", nullptr}) {}

AppLovinRewardedAd::~AppLovinRewardedAd() = default;

void AppLovinRewardedAd::ShowAd(::AD::AdsResultAction resultAction) {
  _unit.ShowAd(std::move(resultAction));
}

bool AppLovinRewardedAd::IsAdLoaded() {
  return _unit.IsAdLoaded();
}

void AppLovinRewardedAd::LoadAd() {
  _unit.LoadAd();
}

}  // namespace AD::AppLovin
