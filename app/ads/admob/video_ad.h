#pragma once
// The AdMob rewarded ad: loads one ad at a time and reports only an earned reward, on the main
// thread. The ad stays on screen until the user closes it, and the next load starts then. Closed
// before the reward, it reports nothing and loads nothing.
#include <memory>
#include <optional>
#include <string>

#include "app/ads/i_ads.h"
#include "platform/ads/admob/ad_error.h"
#include "platform/ads/admob/rewarded_ad.h"
#include "platform/async/hand_off.h"

namespace AD::Settings {
class AdSettings;
}

namespace AD::Admob {

class VideoAd : public AdsInterfaces::IAds {
 public:
  explicit VideoAd(Settings::AdSettings* adSettings);
  ~VideoAd() override;
  VideoAd(const VideoAd&) = delete;
  VideoAd& operator=(const VideoAd&) = delete;

  void Initialize(std::string workUnitId);
  // Without a showable ad the NotReady comes in the next frame update, not during the call.
  void ShowAd(AdsResultAction resultAction) override;
  bool IsAdLoaded() override;
  void LoadAd() override;

 private:
  using SdkRewarded = platform::ads::admob::RewardedAd;

  void HandleUserEarnedReward(const platform::ads::admob::Reward& reward);
  void AdCallback(std::shared_ptr<SdkRewarded> ad,
                  std::optional<platform::ads::admob::AdError> error);
  // On the main thread: reports the result to the show's action.
  void OnAdResult(AdsResult result);
  // On the main thread: the ad `closed` left the screen; after its reward the next one loads.
  void OnAdClosed(const SdkRewarded* closed);

  std::shared_ptr<SdkRewarded> _rewardedAd;
  Settings::AdSettings* const _adSettings;
  AdsResultAction _resultAction;
  bool _rewardEarned = false;  // by the ad in _rewardedAd
  std::string _admobId;
  // Hand-offs from the SDK's thread that arrive after the unit is gone do nothing.
  platform::HandOff _handOff;
};

}  // namespace AD::Admob
