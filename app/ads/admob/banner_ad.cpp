/*
 * Owns one bottom banner view and carries the SDK's load events over the hand-off link to this
 * object's handlers. The first load hides the view and then raises the loaded event; a failure is
 * only logged. Show and Hide do nothing until Initialize has created the view.
 */
#include "app/ads/admob/banner_ad.h"

#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/admob_settings.h"
#include "platform/core/log.h"

namespace AD::Admob {

using platform::ads::admob::AdError;
using platform::ads::admob::AdPosition;
using platform::ads::admob::AdSize;
using platform::ads::admob::BannerView;

BannerAd::BannerAd(Settings::AdSettings* adSettings) : _adSettings(adSettings) {}

BannerAd::~BannerAd() {
  if (!_bannerAd) return;
  _bannerAd->OnBannerAdLoaded.Remove(_loadedHandle);
  _bannerAd->OnBannerAdLoadFailed.Remove(_failedHandle);
}

void BannerAd::Initialize(std::string workUnitId) {
  _bannerAd = BannerView::Create(workUnitId, AdSize::Banner(), AdPosition::Bottom);
  auto link = _handOff.GetLink();
  // Only the first load counts: the handler leaves at once, on the SDK's thread, so a refresh
  // that comes before the hand-off has run raises nothing. It touches only what it captured.
  auto handle = std::make_shared<platform::EventHandle>(0);
  // Held weakly: the view stores this handler, so a shared pointer in it would make the view own
  // itself.
  std::weak_ptr<BannerView> view = _bannerAd;
  *handle = _loadedHandle = _bannerAd->OnBannerAdLoaded.Add([this, link, view, handle] {
    if (auto v = view.lock()) v->OnBannerAdLoaded.Remove(*handle);
    link.Post([this] { OnBannerLoaded(); });
  });
  _failedHandle = _bannerAd->OnBannerAdLoadFailed.Add([this, link](const AdError& error) {
    link.Post([this, error] { OnBannerFailedToLoad(error); });
  });
  LoadAd();
}

void BannerAd::LoadAd() {
  auto* admob = _adSettings->AdmobSettings();
  // With the settings missing or disabled nothing is requested, so the loaded event is not raised.
  if (admob && admob->IsEnabled()) _bannerAd->LoadAd(admob->GetBuildedRequest());
}

void BannerAd::OnBannerLoaded() {
  // Hiding comes before the event, or it would undo a Show called by a listener.
  _bannerAd->Hide();
  _onLoadedEvent.Invoke(this);
}

void BannerAd::OnBannerFailedToLoad(const AdError& error) {
  platform::Log::Error("bannerAd loadAdError Message is " + error.GetMessage());
}

void BannerAd::Show() {
  if (_bannerAd) _bannerAd->Show();
}

void BannerAd::Hide() {
  if (_bannerAd) _bannerAd->Hide();
}

}  // namespace AD::Admob
