#include "app/ads/admob/inter_ad.h"

#include <utility>

#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/admob_settings.h"
#include "platform/ads/admob/main_thread_executor.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"

namespace AD::Admob {

using platform::ads::admob::AdError;
using platform::ads::admob::MainThreadExecutor;

InterAd::InterAd(Settings::AdSettings* adSettings, platform::CanvasGroup* blockingImage)
    : _adSettings(adSettings), _blockingImage(blockingImage) {}

InterAd::~InterAd() = default;

void InterAd::Initialize(std::string workUnitId) {
  _workUnitId = std::move(workUnitId);
  LoadAd();
}

void InterAd::LoadAd() {
  if (_interstitialAd) {
    _interstitialAd->Destroy();
    _interstitialAd.reset();
  }
  if (_workUnitId.empty()) return;
  auto* admob = _adSettings->AdmobSettings();
  if (!admob || !admob->IsEnabled()) return;
  std::weak_ptr<char> alive = _lifetime;
  SdkInterstitial::Load(
      _workUnitId, admob->GetBuildedRequest(),
      [this, alive](std::shared_ptr<SdkInterstitial> ad, std::optional<AdError> error) {
        MainThreadExecutor::ExecuteInUpdate([this, alive, ad = std::move(ad), error] {
          if (!alive.expired()) AdCallback(ad, error);
        });
      });
}

void InterAd::AdCallback(std::shared_ptr<SdkInterstitial> ad, std::optional<AdError> error) {
  if (error || !ad) {
    platform::Log::Error("interstitialAd FailedToLoadError Message is " +
                         (error ? error->GetMessage() : std::string()));
    return;
  }
  _interstitialAd = std::move(ad);
  // The ad's events come on the SDK's thread; OnAdResult hands them over.
  std::weak_ptr<char> alive = _lifetime;
  _interstitialAd->OnAdFullScreenContentClosed.Add([this, alive] {
    if (!alive.expired()) OnInterAdClosed();
  });
  _interstitialAd->OnAdFullScreenContentFailed.Add([this, alive](const AdError&) {
    if (!alive.expired()) OnAdResult(AdsResult::Error);
  });
}

bool InterAd::IsAdLoaded() {
  return _interstitialAd && _interstitialAd->CanShowAd();
}

void InterAd::ShowAd(AdsResultAction resultAction) {
  _resultAction = std::move(resultAction);
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    BlockScreen();
    _interstitialAd->Show();
    return;
  }
  if (_resultAction) _resultAction(AdsResult::NotReady);
  LoadAd();
}

void InterAd::BlockScreen() {
  platform::Time::SetTimeScale(0);
  if (_blockingImage) _blockingImage->SetBlocksRaycasts(true);
}

void InterAd::UnblockScreen() {
  platform::Time::SetTimeScale(1);
  if (_blockingImage) _blockingImage->SetBlocksRaycasts(false);
}

void InterAd::OnInterAdClosed() {
  OnAdResult(AdsResult::Watched);
}

void InterAd::OnAdResult(AdsResult result) {
  std::weak_ptr<char> alive = _lifetime;
  MainThreadExecutor::ExecuteInUpdate([this, alive, result] {
    if (alive.expired()) return;
    UnblockScreen();
    // Taken out first, so a show requested from inside the callback keeps its own callback.
    auto action = std::exchange(_resultAction, nullptr);
    if (action) action(result);
    LoadAd();
  });
}

}  // namespace AD::Admob
