#pragma once
// The AdMob interstitial: loads one ad at a time, shows it on request with the app's time
// stopped and its input blocked, turns the SDK's events into one result on the main thread and
// loads the next ad afterwards.
#include <memory>
#include <optional>
#include <string>

#include "app/ads/i_ads.h"
#include "platform/ads/admob/ad_error.h"
#include "platform/ads/admob/interstitial_ad.h"
#include "platform/async/hand_off.h"
#include "platform/core/scoped_connection.h"

namespace platform {
class CanvasGroup;
}

namespace AD::Settings {
class AdSettings;
}

namespace AD::Admob {

class InterAd : public AdsInterfaces::IAds {
 public:
  // `blockingImage` is the full-screen group whose input blocking is on while an ad shows; it
  // may be null.
  InterAd(Settings::AdSettings* adSettings, platform::CanvasGroup* blockingImage);
  ~InterAd() override;
  InterAd(const InterAd&) = delete;
  InterAd& operator=(const InterAd&) = delete;

  // Stores the ad unit id and loads.
  void Initialize(std::string workUnitId);
  void ShowAd(AdsResultAction resultAction) override;
  bool IsAdLoaded() override;
  void LoadAd() override;

 private:
  using SdkInterstitial = platform::ads::admob::InterstitialAd;

  void BlockScreen();
  void UnblockScreen();
  // On the main thread: unblocks, reports and loads the next ad.
  void OnAdResult(AdsResult result);
  void AdCallback(std::shared_ptr<SdkInterstitial> ad,
                  std::optional<platform::ads::admob::AdError> error);
  void OnInterAdClosed();

  Settings::AdSettings* const _adSettings;
  platform::CanvasGroup* const _blockingImage;
  std::string _workUnitId;
  std::shared_ptr<SdkInterstitial> _interstitialAd;
  AdsResultAction _resultAction;
  // Hand-offs from the SDK's thread that arrive after the unit is gone do nothing.
  platform::HandOff _handOff;
  // On the current ad, which the SDK may keep after this goes; declared last so they go first.
  platform::ScopedConnection _closed, _failed;
};

}  // namespace AD::Admob
