/*
 * Supplies the shared full-screen flow with its two interstitial units and the interstitial
 * cooldown.
 */
#include "app/ads/inter_ad_mediation.h"

#include <utility>

#include "app/ads/admob/inter_ad.h"
#include "app/ads/applovin/app_lovin_interstitial_ad.h"
#include "app/ads/settings/ad_settings.h"

namespace AD {

InterAdMediation::InterAdMediation(Settings::AdSettings* adSettings,
                                   platform::CanvasGroup* blockingImage)
    : FullScreenMediation(adSettings),
      _admobInterAd(std::make_unique<Admob::InterAd>(adSettings, blockingImage)),
      _applovinInterAd(std::make_unique<AppLovin::AppLovinInterstitialAd>(adSettings)) {
  // The base is constructed before these members exist, so it gets their addresses only now; the
  // const pointers keep them valid for the object's life.
  SetUnits(_admobInterAd.get(), _applovinInterAd.get());
}

// Defined here because unique_ptr needs the complete unit types to delete them.
InterAdMediation::~InterAdMediation() = default;

void InterAdMediation::InitializeAdmob(std::string workUnitId) {
  _admobInterAd->Initialize(std::move(workUnitId));
}

void InterAdMediation::InitializeAppLovin() {
  _applovinInterAd->LoadAd();
}

float InterAdMediation::CoolDownSeconds() const {
  return _adSettings->InterAdCoolDown();
}

}  // namespace AD
