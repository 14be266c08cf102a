#pragma once
// Rewarded ads of both networks behind one request: AdMob first, AppLovin second, NotReady at
// once when neither has an ad or the cooldown runs, and the cooldown after every result.
#include <memory>
#include <string>

#include "app/ads/ad_mediation_base_class.h"
#include "app/ads/i_ads.h"

namespace AD {

namespace Admob {
class VideoAd;
}
namespace AppLovin {
class AppLovinRewardedAd;
}

class VideoAdMediation : public AdMediationBaseClass {
 public:
  explicit VideoAdMediation(Settings::AdSettings* adSettings);
  ~VideoAdMediation() override;

  void InitializeAdmob(std::string workUnitId);
  void InitializeAppLovin();
  void ShowAd(AdsResultAction resultAction) override;
  bool IsAdLoaded() override;
  // Loads on AdMob, then on AppLovin.
  void LoadAd() override;

 private:
  AdsInterfaces::IAds* LoadedAd();

  const std::unique_ptr<Admob::VideoAd> _admobVideoAd;
  const std::unique_ptr<AppLovin::AppLovinRewardedAd> _appLovinRewardedAd;
};

}  // namespace AD
