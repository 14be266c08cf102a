#pragma once
// The ad configuration of the scene: test mode, the cooldowns between full-screen ads, whether
// AdMob is used, the AdMob id document's addresses and default ids, and the AppLovin account
// settings. When created it builds the per-network settings objects.
#include <memory>

#include "app/ads/settings/account_setting.h"
#include "app/ads/settings/admob_keys.h"
#include "platform/core/component.h"

namespace AD::Settings {

class AdmobSettings;
class ApplovinSettings;

class AdSettings : public platform::Component {
 public:
  AdSettings();
  ~AdSettings() override;

  // Scene fields, in this order.
  bool isTestAds = false;     // fetch the id document from admobTestUrl instead of admobServerUrl
  float interAdCoolDown = 5;  // seconds after an interstitial
  float videoAdCoolDown = 5;  // seconds after a rewarded ad
  bool isAdmobEnabled = false;
  DocumentAddress admobServerUrl;
  AdmobKeys defaultKeys;
  // Account settings that the app does not compile in.
  DocumentAddress admobTestUrl;
  AppLovinSdkKey appLovinSdkKey;
  AppLovinAdUnitId appLovinInterstitialAdUnitId;
  AppLovinAdUnitId appLovinRewardedAdUnitId;
  AppLovinAdUnitId appLovinAppOpenAdUnitId;
  AppLovinAdUnitId appLovinBannerAdUnitId;

  void Describe(platform::Describer& d) override;
  void Awake() override;

  bool IsTestAds() const { return isTestAds; }
  float InterAdCoolDown() const { return interAdCoolDown; }
  float VideoAdCoolDown() const { return videoAdCoolDown; }
  // Null before the component has woken.
  Settings::AdmobSettings* AdmobSettings() const { return _admobSettings.get(); }
  Settings::ApplovinSettings* ApplovinSettings() const { return _appLovinSettings.get(); }

  // The address the id document is fetched from: the test address in test mode. A file name of
  // the packaged assets becomes their address.
  std::string KeyDocumentAddress() const;

 private:
  std::unique_ptr<Settings::AdmobSettings> _admobSettings;
  std::unique_ptr<Settings::ApplovinSettings> _appLovinSettings;
};

}  // namespace AD::Settings
