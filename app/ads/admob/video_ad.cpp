#include "app/ads/admob/video_ad.h"

#include <utility>

#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/admob_settings.h"
#include "platform/core/log.h"

namespace AD::Admob {

using platform::ads::admob::AdError;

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
  _rewardEarned = false;
  if (_admobId.empty()) return;
  auto* admob = _adSettings->AdmobSettings();
  if (!admob || !admob->IsEnabled()) return;
  SdkRewarded::Load(_admobId, admob->GetBuildedRequest(),
                    [this, link = _handOff.GetLink()](std::shared_ptr<SdkRewarded> ad,
                                                      std::optional<AdError> error) {
                      link.Post([this, ad = std::move(ad), error] { AdCallback(ad, error); });
                    });
}

void VideoAd::AdCallback(std::shared_ptr<SdkRewarded> ad, std::optional<AdError> error) {
  if (error || !ad) {
    platform::Log::Error("rewardedAd loadAdError Message is " +
                         (error ? error->GetMessage() : std::string()));
    return;
  }
  _rewardedAd = std::move(ad);
  // Comes on the SDK's thread; the reward, if any, was handed over before it.
  _rewardedAd->OnAdFullScreenContentClosed.Add(
      [this, link = _handOff.GetLink(), closed = _rewardedAd.get()] {
        link.Post([this, closed] { OnAdClosed(closed); });
      });
}

bool VideoAd::IsAdLoaded() {
  return _rewardedAd && _rewardedAd->CanShowAd();
}

void VideoAd::ShowAd(AdsResultAction resultAction) {
  _resultAction = std::move(resultAction);
  if (_rewardedAd && _rewardedAd->CanShowAd()) {
    // The reward comes on the SDK's thread.
    _rewardedAd->Show(
        [this, link = _handOff.GetLink()](const platform::ads::admob::Reward& reward) {
          link.Post([this, reward] { HandleUserEarnedReward(reward); });
        });
    return;
  }
  // Reported at the next frame, as a shown ad's result would be.
  _handOff.Post([this] {
    OnAdResult(AdsResult::NotReady);
    LoadAd();
  });
}

// The ad stays until the user closes it: loading the next one now would destroy it on screen.
void VideoAd::HandleUserEarnedReward(const platform::ads::admob::Reward&) {
  _rewardEarned = true;
  OnAdResult(AdsResult::Watched);
}

void VideoAd::OnAdClosed(const SdkRewarded* closed) {
  if (_rewardedAd.get() == closed && _rewardEarned) LoadAd();
}

void VideoAd::OnAdResult(AdsResult result) {
  auto action = std::exchange(_resultAction, nullptr);
  if (action) action(result);
}

}  // namespace AD::Admob
