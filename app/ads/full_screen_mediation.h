#pragma once
// What the interstitial and the rewarded mediation share: one request served by AdMob first and
// AppLovin second, NotReady at once while the cooldown runs or when neither has an ad (which then
// asks both to load), and the format's cooldown after every result a unit reports.
#include "app/ads/ad_mediation_base_class.h"
#include "app/ads/i_ads.h"

namespace AD {

class FullScreenMediation : public AdMediationBaseClass {
 public:
  void ShowAd(AdsResultAction resultAction) override;
  bool IsAdLoaded() override;
  // Loads on AdMob, then on AppLovin.
  void LoadAd() override;

 protected:
  explicit FullScreenMediation(Settings::AdSettings* adSettings);
  // The units, owned by the derived mediation, which builds them after this base.
  void SetUnits(AdsInterfaces::IAds* admob, AdsInterfaces::IAds* appLovin);
  // The format's cooldown, in seconds from the settings.
  virtual float CoolDownSeconds() const = 0;

 private:
  AdsInterfaces::IAds* LoadedAd();

  AdsInterfaces::IAds* _admob = nullptr;
  AdsInterfaces::IAds* _appLovin = nullptr;
};

}  // namespace AD
