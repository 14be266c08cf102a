/*
 * Loads, shows and destroys a rewarded ad through the installed backend. Show stores the reward
 * callback, and the rewarded handler set up in Load takes it out again and runs it.
 */
#include "platform/ads/admob/rewarded_ad.h"

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/ad_object.h"
#include "platform/ads/admob/full_screen_load.h"

namespace platform::ads::admob {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request,
                      LoadCallback callback) {
  detail::LoadFullScreen<RewardedAd>(
      AdFormat::Rewarded, adUnitId, request, std::move(callback),
      [](std::shared_ptr<AdObject> object) {
        return std::make_shared<RewardedAd>(PrivateTag{}, std::move(object));
      },
      [](AdObject::Handlers& handlers, const std::shared_ptr<std::weak_ptr<RewardedAd>>& made) {
        // The ad object keeps this handler while RewardedAd owns the ad object, so a strong
        // pointer here would form a cycle. If the RewardedAd is gone, the reward is dropped.
        handlers.rewarded = [made] {
          auto self = made->lock();
          if (!self) return;
          if (auto onReward = self->TakeRewardCallback()) onReward(Reward{});
        };
      });
}

RewardedAd::RewardedAd(PrivateTag, std::shared_ptr<AdObject> ad) : _ad(std::move(ad)) {}

RewardedAd::~RewardedAd() = default;

bool RewardedAd::CanShowAd() const {
  return _ad->IsShowable();
}

void RewardedAd::Show(RewardCallback onUserEarnedReward) {
  AdLog::Call(AdNetwork::Admob, AdFormat::Rewarded, "show");
  {
    // Stored before the backend is called, because the reward may arrive from another thread.
    std::lock_guard lock(_mutex);
    _rewardCallback = std::move(onUserEarnedReward);
  }
  if (auto* backend = AdBackend::Current()) backend->Show(_ad);
}

RewardedAd::RewardCallback RewardedAd::TakeRewardCallback() {
  // Emptying the slot makes a second reward for the same Show find nothing to run.
  std::lock_guard lock(_mutex);
  return std::exchange(_rewardCallback, nullptr);
}

void RewardedAd::Destroy() {
  AdLog::Call(AdNetwork::Admob, AdFormat::Rewarded, "destroy");
  _ad->MarkDestroyed();
  if (auto* backend = AdBackend::Current()) backend->Destroy(_ad);
}

}  // namespace platform::ads::admob
