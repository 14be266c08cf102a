#pragma once
// Interstitials of both networks behind one request: AdMob first, AppLovin second, NotReady at
// once when neither has an ad or the cooldown runs, and the cooldown after every result.
#include <memory>
#include <string>

#include "app/ads/ad_mediation_base_class.h"
#include "app/ads/i_ads.h"

namespace platform {
class CanvasGroup;
}

namespace AD {

namespace Admob {
class InterAd;
}
namespace AppLovin {
class AppLovinInterstitialAd;
}

class InterAdMediation : public AdMediationBaseClass {
 public:
  InterAdMediation(Settings::AdSettings* adSettings, platform::CanvasGroup* blockingImage);
  ~InterAdMediation() override;

  void InitializeAdmob(std::string workUnitId);
  void InitializeAppLovin();
  void ShowAd(AdsResultAction resultAction) override;
  bool IsAdLoaded() override;
  // Loads on AdMob, then on AppLovin.
  void LoadAd() override;

 private:
  AdsInterfaces::IAds* LoadedAd();

  const std::unique_ptr<Admob::InterAd> _admobInterAd;
  const std::unique_ptr<AppLovin::AppLovinInterstitialAd> _applovinInterAd;
};

}  // namespace AD
