#pragma once
// The AppLovin app-open ad, its own mediation: shown when the app regains focus and when the
// loading screen closes. It is not subject to the cooldowns and never starts one.
#include <string>

#include "app/ads/ad_mediation_base_class.h"
#include "app/ads/applovin/full_screen_unit.h"

namespace AD::Settings {
class AdSettings;
}

namespace Assets::Scripts::AD::Applovin {

class AppOpenAd : public ::AD::AdMediationBaseClass {
 public:
  explicit AppOpenAd(::AD::Settings::AdSettings* adSettings);
  ~AppOpenAd() override;

  void ShowAd(::AD::AdsResultAction resultAction) override;
  bool IsAdLoaded() override;
  void LoadAd() override;

  const std::string& AdUnitId() const { return _unit.AdUnitId(); }
  int RetryAttempt() const { return _unit.RetryAttempt(); }

 private:
  ::AD::AppLovin::FullScreenUnit _unit;
};

}  // namespace Assets::Scripts::AD::Applovin
