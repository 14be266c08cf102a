#include "app/ads/inter_ad_mediation.h"

#include <utility>

#include "app/ads/admob/inter_ad.h"
#include "app/ads/applovin/app_lovin_interstitial_ad.h"
#include "app/ads/cool_down.h"
#include "app/ads/settings/ad_settings.h"

namespace AD {

InterAdMediation::InterAdMediation(Settings::AdSettings* adSettings,
                                   platform::CanvasGroup* blockingImage)
    : AdMediationBaseClass(adSettings),
      _admobInterAd(std::make_unique<Admob::InterAd>(adSettings, blockingImage)),
      _applovinInterAd(std::make_unique<AppLovin::AppLovinInterstitialAd>(adSettings)) {}

InterAdMediation::~InterAdMediation() = default;

void InterAdMediation::InitializeAdmob(std::string workUnitId) {
  _admobInterAd->Initialize(std::move(workUnitId));
}

void InterAdMediation::InitializeAppLovin() {
  _applovinInterAd->LoadAd();
}

AdsInterfaces::IAds* InterAdMediation::LoadedAd() {
  if (_admobInterAd->IsAdLoaded()) return _admobInterAd.get();
  if (_applovinInterAd->IsAdLoaded()) return _applovinInterAd.get();
  return nullptr;
}

bool InterAdMediation::IsAdLoaded() {
  return LoadedAd() != nullptr;
}

void InterAdMediation::LoadAd() {
  _admobInterAd->LoadAd();
  _applovinInterAd->LoadAd();
}

void InterAdMediation::ShowAd(AdsResultAction resultAction) {
  if (!_isCoolDownEnd) {
    if (resultAction) resultAction(AdsResult::NotReady);
    return;
  }
  if (auto* unit = LoadedAd()) {
    // The cooldown follows whatever the unit reports, also without a callback; a unit that
    // reports nothing starts none.
    unit->ShowAd([this, resultAction = std::move(resultAction)](AdsResult result) {
      if (resultAction) resultAction(result);
      WaitForCoolDown(CoolDownMilliseconds(_adSettings->InterAdCoolDown())).Detach();
    });
    return;
  }
  if (resultAction) resultAction(AdsResult::NotReady);
  LoadAd();
}

}  // namespace AD
