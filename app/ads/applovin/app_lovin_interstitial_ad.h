#pragma once
// The AppLovin interstitial: time stands still while it shows; without a ready ad a show request
// reports Error at once.
#include <string>

#include "app/ads/applovin/full_screen_unit.h"
#include "app/ads/i_ads.h"

namespace AD::Settings {
class AdSettings;
}

namespace AD::AppLovin {

class AppLovinInterstitialAd : public ::AD::AdsInterfaces::IAds {
 public:
  explicit AppLovinInterstitialAd(::AD::Settings::AdSettings* adSettings);
  ~AppLovinInterstitialAd() override;

  void ShowAd(::AD::AdsResultAction resultAction) override;
  bool IsAdLoaded() override;
  void LoadAd() override;

  const std::string& AdUnitId() const { return _unit.AdUnitId(); }
  int RetryAttempt() const { return _unit.RetryAttempt(); }

 private:
  ::AD::AppLovin::FullScreenUnit _unit;
};

}  // namespace AD::AppLovin
