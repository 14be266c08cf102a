#pragma once
// One AppLovin full-screen format (interstitial, rewarded or app-open), keyed by ad unit id, as
// Sdk::Interstitial(), Sdk::Rewarded() and Sdk::AppOpen() give them. The SDK holds the loaded
// ads; its events arrive on the SDK's event thread, for every ad unit of the format.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_kinds.h"
#include "platform/ads/applovin/ad_info.h"
#include "platform/ads/applovin/error_info.h"
#include "platform/ads/sdk_event.h"

namespace platform::ads {
class AdObject;
}

namespace platform::ads::applovin {

class FullScreenAds {
 public:
  explicit FullScreenAds(AdFormat format);
  FullScreenAds(const FullScreenAds&) = delete;
  FullScreenAds& operator=(const FullScreenAds&) = delete;

  // Starts loading an ad for the unit; a unit that is loading already or holds a ready ad
  // ignores it.
  void Load(const std::string& adUnitId);
  // An ad of the unit is loaded and not shown yet.
  bool IsReady(const std::string& adUnitId) const;
  // Shows the unit's ready ad over the whole screen (no placement, no custom data); Hidden or
  // DisplayFailed follows. Without a ready ad, DisplayFailed follows with AdNotReady.
  void Show(const std::string& adUnitId);

  SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
  SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
  SdkEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
  SdkEvent<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
  SdkEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
  // Rewarded only: the user earned the reward (the app does not subscribe to it).
  SdkEvent<const std::string&, const AdInfo&> OnAdReceivedRewardEvent;

  AdFormat Format() const { return _format; }
  void Reset();

 private:
  AdInfo Info() const;
  std::shared_ptr<AdObject> MakeAd(const std::string& adUnitId);

  const AdFormat _format;
  mutable std::mutex _mutex;
  // The latest ad of each unit (loading, ready or showing).
  std::map<std::string, std::shared_ptr<AdObject>> _ads;
};

}  // namespace platform::ads::applovin
