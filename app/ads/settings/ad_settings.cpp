/*
 * Turns the scene's fields into one settings object per network when the component wakes. The
 * fields must be filled before Awake, which reads them to build both objects and to work out the
 * document address.
 */
#include "app/ads/settings/ad_settings.h"

#include "app/ads/settings/admob_settings.h"
#include "app/ads/settings/applovin_settings.h"
#include "platform/files/app_folders.h"
#include "platform/files/paths.h"

namespace AD::Settings {

// Constructor and destructor live here, where the two settings types held by unique_ptr are
// complete.
AdSettings::AdSettings() = default;
AdSettings::~AdSettings() = default;

void AdSettings::Describe(platform::Describer& d) {
  d.Field("isTestAds", isTestAds);
  d.Field("interAdCoolDown", interAdCoolDown);
  d.Field("videoAdCoolDown", videoAdCoolDown);
  d.Field("isAdmobEnabled", isAdmobEnabled);
  d.Field("admobServerUrl", admobServerUrl);
  d.Field("defaultKeys", defaultKeys);
  d.Field("admobTestUrl", admobTestUrl);
  d.Field("appLovinSdkKey", appLovinSdkKey);
  d.Field("appLovinInterstitialAdUnitId", appLovinInterstitialAdUnitId);
  d.Field("appLovinRewardedAdUnitId", appLovinRewardedAdUnitId);
  d.Field("appLovinAppOpenAdUnitId", appLovinAppOpenAdUnitId);
  d.Field("appLovinBannerAdUnitId", appLovinBannerAdUnitId);
}

std::string AdSettings::KeyDocumentAddress() const {
  const std::string& address = isTestAds ? admobTestUrl.Value() : admobServerUrl.Value();
  // An empty address stays empty instead of turning into the assets folder itself, and one with a
  // scheme is used unchanged. A bare name such as "ids.json" is joined to the assets URL.
  if (address.empty() || address.find("://") != std::string::npos) return address;
  return platform::Paths::Combine(platform::AppFolders::AssetsUrl(), address);
}

void AdSettings::Awake() {
  _admobSettings =
      std::make_unique<Settings::AdmobSettings>(isAdmobEnabled, KeyDocumentAddress(), defaultKeys);
  // AppLovin is always used.
  _appLovinSettings = std::make_unique<Settings::ApplovinSettings>(true, appLovinSdkKey.Value());
}

}  // namespace AD::Settings
