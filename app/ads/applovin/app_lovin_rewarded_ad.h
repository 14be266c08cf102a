#pragma once
// The AppLovin rewarded ad: closing it reports Watched whether or not the reward was earned;
// without a ready ad a show request reports NotReady at once. It never touches the time scale.
#include <string>

#include "app/ads/applovin/full_screen_unit.h"
#include "app/ads/i_ads.h"

namespace AD::Settings {
class AdSettings;
}

namespace AD::AppLovin {

class AppLovinRewardedAd : public ::AD::AdsInterfaces::IAds {
 public:
  explicit AppLovinRewardedAd(::AD::Settings::AdSettings* adSettings);
  ~AppLovinRewardedAd() override;

  void ShowAd(::AD::AdsResultAction resultAction) override;
  bool IsAdLoaded() override;
  void LoadAd() override;

  const std::string& AdUnitId() const { return _unit.AdUnitId(); }
  int RetryAttempt() const { return _unit.RetryAttempt(); }

 private:
  ::AD::AppLovin::FullScreenUnit _unit;
};

}  // namespace AD::AppLovin
