/*
 * Builds the two rewarded ad units, owns them, and hands plain pointers to the shared full-screen
 * logic, which takes its cooldown from the ad settings. Each network is started by its own call.
 */
#include "app/ads/video_ad_mediation.h"

#include <utility>

#include "app/ads/admob/video_ad.h"
#include "app/ads/applovin/app_lovin_rewarded_ad.h"
#include "app/ads/settings/ad_settings.h"

namespace AD {

VideoAdMediation::VideoAdMediation(Settings::AdSettings* adSettings)
    : FullScreenMediation(adSettings),
      _admobVideoAd(std::make_unique<Admob::VideoAd>(adSettings)),
      _appLovinRewardedAd(std::make_unique<AppLovin::AppLovinRewardedAd>(adSettings)) {
  SetUnits(_admobVideoAd.get(), _appLovinRewardedAd.get());
}

// Defined here because unique_ptr needs the complete ad types to delete them. The units go before
// the base destructor runs, so that must not use their pointers.
VideoAdMediation::~VideoAdMediation() = default;

void VideoAdMediation::InitializeAdmob(std::string workUnitId) {
  _admobVideoAd->Initialize(std::move(workUnitId));
}

void VideoAdMediation::InitializeAppLovin() {
  _appLovinRewardedAd->LoadAd();
}

float VideoAdMediation::CoolDownSeconds() const {
  return _adSettings->VideoAdCoolDown();
}

}  // namespace AD
