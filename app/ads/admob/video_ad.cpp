#include "app/ads/admob/video_ad.h"

#include <utility>

#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/admob_settings.h"
#include "platform/ads/admob/main_thread_executor.h"
#include "platform/core/log.h"

namespace AD::Admob {

using platform::ads::admob::AdError;
using platform::ads::admob::MainThreadExecutor;

VideoAd::VideoAd(Settings::AdSettings* adSettings) : _adSettings(adSettings) {}

VideoAd::~VideoAd() = default;

void VideoAd::Initialize(std::string workUnitId) {
  _admobId = std::move(workUnitId);
  LoadAd();
}

void VideoAd::LoadAd() {
  if (_rewardedAd) {
    _rewardedAd->Destroy();
    _rewardedAd.reset();
  }
  if (_admobId.empty()) return;
  auto* admob = _adSettings->AdmobSettings();
  if (!admob || !admob->IsEnabled()) return;
  std::weak_ptr<char> alive = _lifetime;
  SdkRewarded::Load(_admobId, admob->GetBuildedRequest(),
                    [this, alive](std::shared_ptr<SdkRewarded> ad, std::optional<AdError> error) {
                      MainThreadExecutor::ExecuteInUpdate([this, alive, ad = std::move(ad), error] {
                        if (!alive.expired()) AdCallback(ad, error);
                      });
                    });
}

void VideoAd::AdCallback(std::shared_ptr<SdkRewarded> ad, std::optional<AdError> error) {
  if (error || !ad) {
    platform::Log::Error("rewardedAd loadAdError Message is " +
                         (error ? error->GetMessage() : std::string()));
    return;
  }
  _rewardedAd = std::move(ad);
}

bool VideoAd::IsAdLoaded() {
  return _rewardedAd && _rewardedAd->CanShowAd();
}

void VideoAd::ShowAd(AdsResultAction resultAction) {
  _resultAction = std::move(resultAction);
  if (_rewardedAd && _rewardedAd->CanShowAd()) {
    std::weak_ptr<char> alive = _lifetime;
    _rewardedAd->Show([this, alive](const platform::ads::admob::Reward& reward) {
      if (!alive.expired()) HandleUserEarnedReward(reward);
    });
    return;
  }
  OnAdResult(AdsResult::NotReady);
}

void VideoAd::HandleUserEarnedReward(const platform::ads::admob::Reward&) {
  OnAdResult(AdsResult::Watched);
}

void VideoAd::OnAdResult(AdsResult result) {
  std::weak_ptr<char> alive = _lifetime;
  MainThreadExecutor::ExecuteInUpdate([this, alive, result] {
    if (alive.expired()) return;
    auto action = std::exchange(_resultAction, nullptr);
    if (action) action(result);
    LoadAd();
  });
}

}  // namespace AD::Admob
