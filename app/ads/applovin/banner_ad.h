#pragma once
// The AppLovin banner: created at the bottom centre with an opaque black background, its
// automatic refresh stopped, loaded once and kept hidden; it announces that load so the banner
// mediation can show it. No retry.
#include <memory>
#include <string>

#include "app/ads/i_banner.h"
#include "platform/ads/applovin/error_info.h"
#include "platform/async/hand_off.h"
#include "platform/core/scoped_connection.h"

namespace AD::Settings {
class AdSettings;
}

namespace AD::AppLovin {

class BannerAd : public AdsInterfaces::IBanner {
 public:
  // Takes the banner ad unit id from the settings and subscribes to the SDK's banner events.
  explicit BannerAd(Settings::AdSettings* adSettings);
  BannerAd(const BannerAd&) = delete;
  BannerAd& operator=(const BannerAd&) = delete;

  void Initialize(std::string workUnitId);
  // Nothing while AppLovin is disabled or the id is unset.
  void LoadAd();
  void Show() override;
  void Hide() override;
  platform::Event<IBanner*>& OnLoadedEvent() override { return _onLoadedEvent; }
  const char* ClassName() const override { return "AD.AppLovin.BannerAd"; }

 private:
  void OnBannerLoaded();
  void OnBannerFailedToLoad(const platform::ads::applovin::ErrorInfo& error);

  Settings::AdSettings* const _adSettings;
  std::string _workUnitId;
  platform::Event<IBanner*> _onLoadedEvent;
  platform::HandOff _handOff;
  // On the SDK's banner, which outlives this; declared last so they go first.
  platform::ScopedConnection _loaded, _failed;
};

}  // namespace AD::AppLovin
