#pragma once
// Rewarded ads of both networks behind one request: AdMob first, AppLovin second, NotReady at
// once when neither has an ad or the cooldown runs, and the cooldown after every result.
#include <memory>
#include <string>

#include "app/ads/full_screen_mediation.h"

namespace AD {

namespace Admob {
class VideoAd;
}
namespace AppLovin {
class AppLovinRewardedAd;
}

class VideoAdMediation : public FullScreenMediation {
 public:
  explicit VideoAdMediation(Settings::AdSettings* adSettings);
  ~VideoAdMediation() override;

  void InitializeAdmob(std::string workUnitId);
  void InitializeAppLovin();

 protected:
  float CoolDownSeconds() const override;

 private:
  const std::unique_ptr<Admob::VideoAd> _admobVideoAd;
  const std::unique_ptr<AppLovin::AppLovinRewardedAd> _appLovinRewardedAd;
};

}  // namespace AD
