#pragma once
// The AppLovin SDK: privacy flags, the SDK key, the start and its event, and the ad formats.
//
//   Sdk::SetHasUserConsent(consent); Sdk::SetDoNotSell(!consent);
//   Sdk::SetIsAgeRestrictedUser(false); Sdk::SetSdkKey(key);                      // an account
//   setting: never logged Sdk::OnSdkInitializedEvent().Add(...);    // raised on the SDK's event
//   thread Sdk::InitializeSdk(); Sdk::Interstitial().Load(id); ... Sdk::Banner().Create(id,
//   BannerPosition::BottomCenter);
//
// The flags count as they are when InitializeSdk is called.
#include <string>

#include "platform/ads/applovin/ad_info.h"
#include "platform/ads/applovin/banner_ads.h"
#include "platform/ads/applovin/full_screen_ads.h"
#include "platform/ads/sdk_event.h"

namespace platform::ads::applovin {

class Sdk {
 public:
  static void SetHasUserConsent(bool consent);
  static bool HasUserConsent();
  static void SetDoNotSell(bool doNotSell);
  static bool IsDoNotSell();
  static void SetIsAgeRestrictedUser(bool restricted);
  static bool IsAgeRestrictedUser();
  static void SetSdkKey(const std::string& sdkKey);
  static bool HasSdkKey();
  // 86 letters and digits.
  static bool IsWellFormedSdkKey(const std::string& sdkKey);

  // Starts the SDK with no list of ad units; OnSdkInitializedEvent follows.
  static void InitializeSdk();
  static bool IsInitialized();
  static SdkEvent<const SdkConfiguration&>& OnSdkInitializedEvent();

  static FullScreenAds& Interstitial();
  static FullScreenAds& Rewarded();
  static FullScreenAds& AppOpen();
  static BannerAds& Banner();

  // Forgets flags, key, started state, listeners and ads (ResetSdkSurfaces).
  static void Reset();
};

}  // namespace platform::ads::applovin
