/*
 * Takes one interstitial at a time through load, show and reload. AdCallback stores a loaded ad
 * and listens for its closing or failing; ShowAd blocks the app until one of these reaches
 * OnAdResult, which answers the caller and loads again. SDK callbacks go through `_handOff` links
 * before they touch any member.
 */
#include "app/ads/admob/inter_ad.h"

#include <utility>

#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/admob_settings.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"

namespace AD::Admob {

using platform::ads::admob::AdError;

InterAd::InterAd(Settings::AdSettings* adSettings, platform::CanvasGroup* blockingImage)
    : _adSettings(adSettings), _blockingImage(blockingImage) {}

InterAd::~InterAd() = default;

void InterAd::Initialize(std::string workUnitId) {
  _workUnitId = std::move(workUnitId);
  LoadAd();
}

void InterAd::LoadAd() {
  // The held ad goes before the checks below, so a call with an empty id or with AdMob disabled
  // leaves no ad, and a call while an ad is ready discards it.
  if (_interstitialAd) {
    _interstitialAd->Destroy();
    _interstitialAd.reset();
  }
  if (_workUnitId.empty()) return;
  auto* admob = _adSettings->AdmobSettings();
  if (!admob || !admob->IsEnabled()) return;
  SdkInterstitial::Load(_workUnitId, admob->GetBuildedRequest(),
                        [this, link = _handOff.GetLink()](std::shared_ptr<SdkInterstitial> ad,
                                                          std::optional<AdError> error) {
                          link.Post([this, ad = std::move(ad), error] { AdCallback(ad, error); });
                        });
}

void InterAd::AdCallback(std::shared_ptr<SdkInterstitial> ad, std::optional<AdError> error) {
  if (error || !ad) {
    platform::Log::Error("interstitialAd FailedToLoadError Message is " +
                         (error ? error->GetMessage() : std::string()));
    // Nothing retries here: the next attempt is the next LoadAd, such as the one ShowAd makes when
    // it finds no ad ready.
    return;
  }
  _interstitialAd = std::move(ad);
  // The ad's events come on the SDK's thread: they touch nothing of the unit there and hand the
  // result over.
  auto link = _handOff.GetLink();
  _closed = _interstitialAd->OnAdFullScreenContentClosed.Add(
      [this, link] { link.Post([this] { OnInterAdClosed(); }); });
  _failed = _interstitialAd->OnAdFullScreenContentFailed.Add(
      [this, link](const AdError&) { link.Post([this] { OnAdResult(AdsResult::Error); }); });
}

bool InterAd::IsAdLoaded() {
  return _interstitialAd && _interstitialAd->CanShowAd();
}

void InterAd::ShowAd(AdsResultAction resultAction) {
  _resultAction = std::move(resultAction);
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    // Undone in OnAdResult, which both the closed and the failed event reach.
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
  // Unblocking comes before the callback, so that a show started from inside the callback does not
  // have its own block lifted here.
  UnblockScreen();
  // Taken out first, so a show requested from inside the callback keeps its own callback.
  auto action = std::exchange(_resultAction, nullptr);
  if (action) action(result);
  // An interstitial can be shown only once, so the used one is destroyed and replaced.
  LoadAd();
}

}  // namespace AD::Admob
