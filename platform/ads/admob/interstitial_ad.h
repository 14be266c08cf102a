#pragma once
// An AdMob interstitial: loaded by InterstitialAd::Load, shown once over the whole screen. Its
// load callback and events arrive on the SDK's event thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/admob/ad_error.h"
#include "platform/ads/admob/ad_request.h"
#include "platform/ads/sdk_event.h"

namespace platform::ads {
class AdObject;
}

namespace platform::ads::admob {

class InterstitialAd {
  struct PrivateTag {};

 public:
  // The loaded ad, or null and the error.
  using LoadCallback =
      std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

  InterstitialAd(PrivateTag, std::shared_ptr<AdObject> ad);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  // Loaded, not shown yet, not destroyed.
  bool CanShowAd() const;
  // Covers the screen; Closed or Failed follows. Showing an ad that cannot show raises Failed.
  void Show();
  // Releases the ad; no event follows.
  void Destroy();

  SdkEvent<> OnAdFullScreenContentOpened;
  SdkEvent<> OnAdFullScreenContentClosed;
  SdkEvent<const AdError&> OnAdFullScreenContentFailed;

 private:
  std::shared_ptr<AdObject> _ad;
};

}  // namespace platform::ads::admob
