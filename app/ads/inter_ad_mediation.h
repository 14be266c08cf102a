#pragma once
// Interstitials of both networks behind one request: AdMob first, AppLovin second, NotReady at
// once when neither has an ad or the cooldown runs, and the cooldown after every result.
#include <memory>
#include <string>

#include "app/ads/full_screen_mediation.h"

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

class InterAdMediation : public FullScreenMediation {
 public:
  InterAdMediation(Settings::AdSettings* adSettings, platform::CanvasGroup* blockingImage);
  ~InterAdMediation() override;

  void InitializeAdmob(std::string workUnitId);
  void InitializeAppLovin();

 protected:
  float CoolDownSeconds() const override;

 private:
  const std::unique_ptr<Admob::InterAd> _admobInterAd;
  const std::unique_ptr<AppLovin::AppLovinInterstitialAd> _applovinInterAd;
};

}  // namespace AD
