#include "app/ads/video_ad_mediation.h"

#include <utility>

#include "app/ads/admob/video_ad.h"
#include "app/ads/applovin/app_lovin_rewarded_ad.h"
#include "app/ads/cool_down.h"
#include "app/ads/settings/ad_settings.h"

namespace AD {

VideoAdMediation::VideoAdMediation(Settings::AdSettings* adSettings)
    : AdMediationBaseClass(adSettings),
      _admobVideoAd(std::make_unique<Admob::VideoAd>(adSettings)),
      _appLovinRewardedAd(std::make_unique<AppLovin::AppLovinRewardedAd>(adSettings)) {}

VideoAdMediation::~VideoAdMediation() = default;

void VideoAdMediation::InitializeAdmob(std::string workUnitId) {
  _admobVideoAd->Initialize(std::move(workUnitId));
}

void VideoAdMediation::InitializeAppLovin() {
  _appLovinRewardedAd->LoadAd();
}

AdsInterfaces::IAds* VideoAdMediation::LoadedAd() {
  if (_admobVideoAd->IsAdLoaded()) return _admobVideoAd.get();
  if (_appLovinRewardedAd->IsAdLoaded()) return _appLovinRewardedAd.get();
  return nullptr;
}

bool VideoAdMediation::IsAdLoaded() {
  return LoadedAd() != nullptr;
}

void VideoAdMediation::LoadAd() {
  _admobVideoAd->LoadAd();
  _appLovinRewardedAd->LoadAd();
}

void VideoAdMediation::ShowAd(AdsResultAction resultAction) {
  if (!_isCoolDownEnd) {
    if (resultAction) resultAction(AdsResult::NotReady);
    return;
  }
  if (auto* unit = LoadedAd()) {
    // The cooldown follows whatever the unit reports, also without a callback; a unit that
    // reports nothing starts none.
    unit->ShowAd([this, resultAction = std::move(resultAction)](AdsResult result) {
      if (resultAction) resultAction(result);
      WaitForCoolDown(CoolDownMilliseconds(_adSettings->VideoAdCoolDown())).Detach();
    });
    return;
  }
  if (resultAction) resultAction(AdsResult::NotReady);
  LoadAd();
}

}  // namespace AD
