#pragma once
// The AdMob banner: one 320 x 50 view at the bottom of the screen, loaded once and kept hidden;
// it announces its first load so the banner mediation can show it. The SDK's own refreshes of
// the view neither hide it nor announce anything.
#include <memory>
#include <string>

#include "app/ads/i_banner.h"
#include "platform/ads/admob/ad_error.h"
#include "platform/ads/admob/banner_view.h"
#include "platform/async/hand_off.h"
#include "platform/core/scoped_connection.h"

namespace AD::Settings {
class AdSettings;
}

namespace AD::Admob {

class BannerAd : public AdsInterfaces::IBanner {
 public:
  explicit BannerAd(Settings::AdSettings* adSettings);
  BannerAd(const BannerAd&) = delete;
  BannerAd& operator=(const BannerAd&) = delete;

  // Creates the view for the ad unit id (even an empty one) and loads it.
  void Initialize(std::string workUnitId);
  void Show() override;
  void Hide() override;
  platform::Event<IBanner*>& OnLoadedEvent() override { return _onLoadedEvent; }
  const char* ClassName() const override { return "AD.Admob.BannerAd"; }

 private:
  void LoadAd();
  void OnBannerLoaded();
  void OnBannerFailedToLoad(const platform::ads::admob::AdError& error);

  Settings::AdSettings* const _adSettings;
  std::shared_ptr<platform::ads::admob::BannerView> _bannerAd;
  platform::Event<IBanner*> _onLoadedEvent;
  platform::HandOff _handOff;
  // On the banner view, which the SDK may keep after this goes; declared last so they go first.
  platform::ScopedConnection _loaded, _failed;
};

}  // namespace AD::Admob
