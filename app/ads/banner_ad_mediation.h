#pragma once
// The banners of both networks: the first one to load, of either network, is shown for the rest
// of the run; a later one stays hidden for good.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ads/i_banner.h"

namespace AD {

namespace Settings {
class AdSettings;
}

class BannerAdMediation {
 public:
  explicit BannerAdMediation(Settings::AdSettings* adSettings);
  ~BannerAdMediation();
  BannerAdMediation(const BannerAdMediation&) = delete;
  BannerAdMediation& operator=(const BannerAdMediation&) = delete;

  // Creates the AdMob banner for the id and starts its load.
  void InitializeAdmob(std::string workUnitId);
  // Creates the AppLovin banner for the banner id of the settings and starts its load.
  void InitializeAppLovin();

  // The banner on screen, or null while none has loaded.
  AdsInterfaces::IBanner* FirstLoadedBanner() const { return _firstLoadedBanner; }

 private:
  void Watch(AdsInterfaces::IBanner* banner);
  void InitializeFirstLoadedBanner(AdsInterfaces::IBanner* firstLoadedBanner);

  AdsInterfaces::IBanner* _firstLoadedBanner = nullptr;
  Settings::AdSettings* const _adSettings;
  // Every banner made lives as long as the mediation (the networks may be started again).
  std::vector<std::unique_ptr<AdsInterfaces::IBanner>> _banners;
  // The banners that have not loaded yet, each with its listener.
  std::vector<std::pair<AdsInterfaces::IBanner*, platform::ScopedConnection>> _watching;
};

}  // namespace AD
