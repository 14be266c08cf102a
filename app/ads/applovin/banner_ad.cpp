/*
 * Drives one banner through the SDK's shared banner object. LoadAd creates, styles and requests
 * it; the first loaded event then comes back over the hand-off, hides the banner and announces it
 * to the listeners. From then on Show and Hide switch its visibility by ad unit id.
 */
#include "app/ads/applovin/banner_ad.h"

#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/applovin_settings.h"
#include "platform/ads/applovin/sdk.h"
#include "platform/core/log.h"

namespace AD::AppLovin {

using platform::ads::applovin::AdInfo;
using platform::ads::applovin::BannerPosition;
using platform::ads::applovin::ErrorCodeName;
using platform::ads::applovin::ErrorInfo;
using platform::ads::applovin::Sdk;

BannerAd::BannerAd(Settings::AdSettings* adSettings)
    : _adSettings(adSettings), _workUnitId(adSettings->appLovinBannerAdUnitId.Value()) {
  auto link = _handOff.GetLink();
  auto& banners = Sdk::Banner();
  // Only the first load counts: the handler leaves at once, on the SDK's thread, so nothing that
  // comes after it raises anything. It is in place before the first load is asked for.
  auto self = std::make_shared<platform::Connection>();
  *self = banners.OnAdLoadedEvent
              .Add([this, link, self](const std::string&, const AdInfo&) {
                // The handler is built before Add returns its connection, so it reaches the
                // connection through the shared pointer filled in afterwards.
                self->Disconnect();
                link.Post([this] { OnBannerLoaded(); });
              })
              .Detach();
  // Covers a unit destroyed before any load has made the handler disconnect itself.
  _loaded = platform::ScopedConnection(*self);
  _failed =
      banners.OnAdLoadFailedEvent.Add([this, link](const std::string&, const ErrorInfo& error) {
        link.Post([this, error] { OnBannerFailedToLoad(error); });
      });
}

void BannerAd::Initialize(std::string workUnitId) {
  _workUnitId = std::move(workUnitId);
  LoadAd();
}

void BannerAd::LoadAd() {
  auto* applovin = _adSettings->ApplovinSettings();
  if (!applovin || !applovin->IsEnabled() || _workUnitId.empty()) return;
  auto& banners = Sdk::Banner();
  // Created first, since the calls below address the banner by its id; colour and refresh are set
  // before the load is requested.
  banners.Create(_workUnitId, BannerPosition::BottomCenter);
  banners.SetBackgroundColor(_workUnitId, platform::Color{0, 0, 0, 1});
  banners.StopAutoRefresh(_workUnitId);
  banners.Load(_workUnitId);
}

void BannerAd::OnBannerLoaded() {
  // Hidden before the listeners are told, or this would undo a Show made by one of them.
  Sdk::Banner().Hide(_workUnitId);
  _onLoadedEvent.Invoke(this);
}

void BannerAd::OnBannerFailedToLoad(const ErrorInfo& error) {
  platform::Log::Error("bannerAd loadAdError Message is " + std::string(ErrorCodeName(error.Code)));
}

void BannerAd::Show() {
  if (!_workUnitId.empty()) Sdk::Banner().Show(_workUnitId);
}

void BannerAd::Hide() {
  if (!_workUnitId.empty()) Sdk::Banner().Hide(_workUnitId);
}

}  // namespace AD::AppLovin
