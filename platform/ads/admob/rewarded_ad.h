#pragma once
// An AdMob rewarded ad: loaded by RewardedAd::Load, shown once with a reward callback, which runs
// (on the SDK's event thread) when the user has earned the reward. Closed before that, the ad
// grants nothing.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ads/admob/ad_error.h"
#include "platform/ads/admob/ad_request.h"
#include "platform/ads/sdk_event.h"

namespace platform::ads {
class AdObject;
}

namespace platform::ads::admob {

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

class RewardedAd {
  struct PrivateTag {};

 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
  using RewardCallback = std::function<void(const Reward&)>;

  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

  RewardedAd(PrivateTag, std::shared_ptr<AdObject> ad);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  bool CanShowAd() const;
  void Show(RewardCallback onUserEarnedReward);
  void Destroy();

  SdkEvent<> OnAdFullScreenContentOpened;
  SdkEvent<> OnAdFullScreenContentClosed;
  SdkEvent<const AdError&> OnAdFullScreenContentFailed;

 private:
  RewardCallback TakeRewardCallback();
  std::shared_ptr<AdObject> _ad;
  std::mutex _mutex;  // the reward callback is set on the main thread, run on the SDK thread
  RewardCallback _rewardCallback;
};

}  // namespace platform::ads::admob
