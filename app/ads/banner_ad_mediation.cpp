/*
 * Makes one banner per Initialize call and shows whichever reports a load first. Each call starts
 * the load, registers a listener through Watch and then stores the banner. The load event leads to
 * InitializeFirstLoadedBanner, which drops that listener and lets only the first caller through to
 * Show.
 */
#include "app/ads/banner_ad_mediation.h"

#include <algorithm>

#include "app/ads/admob/banner_ad.h"
#include "app/ads/applovin/banner_ad.h"
#include "app/ads/settings/ad_settings.h"
#include "platform/core/log.h"

namespace AD {

BannerAdMediation::BannerAdMediation(Settings::AdSettings* adSettings) : _adSettings(adSettings) {}

// Members are destroyed in reverse order of declaration, so the connections in _watching go before
// the banners they listen to.
BannerAdMediation::~BannerAdMediation() = default;

void BannerAdMediation::InitializeAdmob(std::string workUnitId) {
  auto banner = std::make_unique<Admob::BannerAd>(_adSettings);
  banner->Initialize(std::move(workUnitId));
  Watch(banner.get());
  // Moving the unique_ptr leaves the banner at the same address, so the raw pointer kept by Watch
  // stays valid.
  _banners.push_back(std::move(banner));
}

void BannerAdMediation::InitializeAppLovin() {
  auto banner = std::make_unique<AppLovin::BannerAd>(_adSettings);
  banner->Initialize(_adSettings->appLovinBannerAdUnitId.Value());
  Watch(banner.get());
  _banners.push_back(std::move(banner));
}

void BannerAdMediation::Watch(AdsInterfaces::IBanner* banner) {
  _watching.emplace_back(
      banner, banner->OnLoadedEvent().Add(
                  [this](AdsInterfaces::IBanner* loaded) { InitializeFirstLoadedBanner(loaded); }));
}

void BannerAdMediation::InitializeFirstLoadedBanner(AdsInterfaces::IBanner* firstLoadedBanner) {
  auto watched = std::find_if(_watching.begin(), _watching.end(),
                              [&](const auto& w) { return w.first == firstLoadedBanner; });
  // Done before the early return, so a banner that loads too late loses its listener as well.
  if (watched != _watching.end()) _watching.erase(watched);
  if (_firstLoadedBanner) return;
  platform::Log::Info(firstLoadedBanner->ClassName());
  _firstLoadedBanner = firstLoadedBanner;
  _firstLoadedBanner->Show();
}

}  // namespace AD
