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

void BannerAd::Initialize(std::string workUnitId) {
  _bannerAd = BannerView::Create(workUnitId, AdSize::Banner(), AdPosition::Bottom);
  auto link = _handOff.GetLink();
  // Only the first load counts: the handler leaves at once, on the SDK's thread, so a refresh
  // that comes before the hand-off has run raises nothing. It touches only what it captured.
  auto self = std::make_shared<platform::Connection>();
  *self = _bannerAd->OnBannerAdLoaded
              .Add([this, link, self] {
                self->Disconnect();
                link.Post([this] { OnBannerLoaded(); });
              })
              .Detach();
  _loaded = platform::ScopedConnection(*self);
  _failed = _bannerAd->OnBannerAdLoadFailed.Add([this, link](const AdError& error) {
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
