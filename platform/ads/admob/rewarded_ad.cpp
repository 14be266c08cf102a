#include "platform/ads/admob/rewarded_ad.h"

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/ad_object.h"

namespace platform::ads::admob {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request,
                      LoadCallback callback) {
  AdLog::Call(AdNetwork::Admob, AdFormat::Rewarded, "load", {{"extras", request.GetExtras()}});
  auto ad = std::make_shared<AdObject>(AdNetwork::Admob, AdFormat::Rewarded, adUnitId);
  std::weak_ptr<AdObject> weakAd = ad;
  auto made = std::make_shared<std::weak_ptr<RewardedAd>>();
  AdObject::Handlers handlers;
  handlers.loaded = [weakAd, made, callback](const NativeAssets&) {
    auto object = weakAd.lock();
    if (!object) return;
    auto rewarded = std::make_shared<RewardedAd>(PrivateTag{}, object);
    *made = rewarded;
    if (callback) callback(rewarded, std::nullopt);
  };
  handlers.loadFailed = [callback](const AdFailure& failure) {
    if (callback) callback(nullptr, AdError(failure));
  };
  handlers.opened = [made] {
    if (auto self = made->lock()) self->OnAdFullScreenContentOpened.Invoke();
  };
  handlers.closed = [made] {
    if (auto self = made->lock()) self->OnAdFullScreenContentClosed.Invoke();
  };
  handlers.displayFailed = [made](const AdFailure& failure) {
    if (auto self = made->lock()) self->OnAdFullScreenContentFailed.Invoke(AdError(failure));
  };
  handlers.rewarded = [made] {
    auto self = made->lock();
    if (!self) return;
    if (auto onReward = self->TakeRewardCallback()) onReward(Reward{});
  };
  ad->SetHandlers(std::move(handlers));
  ad->BeginLoad(request.GetExtras());
  if (auto* backend = AdBackend::Current()) backend->Load(ad);
}

RewardedAd::RewardedAd(PrivateTag, std::shared_ptr<AdObject> ad) : _ad(std::move(ad)) {}

RewardedAd::~RewardedAd() = default;

bool RewardedAd::CanShowAd() const {
  return _ad->IsShowable();
}

void RewardedAd::Show(RewardCallback onUserEarnedReward) {
  AdLog::Call(AdNetwork::Admob, AdFormat::Rewarded, "show");
  {
    std::lock_guard lock(_mutex);
    _rewardCallback = std::move(onUserEarnedReward);
  }
  if (auto* backend = AdBackend::Current()) backend->Show(_ad);
}

RewardedAd::RewardCallback RewardedAd::TakeRewardCallback() {
  std::lock_guard lock(_mutex);
  return std::exchange(_rewardCallback, nullptr);
}

void RewardedAd::Destroy() {
  AdLog::Call(AdNetwork::Admob, AdFormat::Rewarded, "destroy");
  _ad->MarkDestroyed();
  if (auto* backend = AdBackend::Current()) backend->Destroy(_ad);
}

}  // namespace platform::ads::admob
