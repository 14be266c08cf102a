#pragma once
// The one entry point through which the app shows ads. When created it builds a mediation per
// format (banner, interstitial, rewarded, native) and the AppLovin app-open unit; StartLoadingAds
// starts both networks, which then hand their units the ids and first loads. Interstitial and
// rewarded requests ask AdMob first and AppLovin second. Every regain of focus asks the app-open
// unit to show.
#include <memory>
#include <vector>

#include "app/ads/ads_result.h"
#include "app/ads/settings/admob_keys.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace platform {
class CanvasGroup;
}
namespace Assets::Scripts::AD::Applovin {
class AppOpenAd;
}

namespace AD {

namespace Settings {
class AdSettings;
}
namespace Native {
class NativeComponentsContainer;
}
class BannerAdMediation;
class InterAdMediation;
class VideoAdMediation;
class NativeAdMediation;

class AdsController : public platform::Component {
 public:
  AdsController();
  ~AdsController() override;

  // Scene fields.
  Settings::AdSettings* adSettings = nullptr;
  // The full-screen group whose input blocking is on while an AdMob interstitial shows.
  platform::CanvasGroup* blockingImage = nullptr;
  std::vector<Native::NativeComponentsContainer*> nativeAdViews;

  // The running runtime's controller woken last; null before one wakes, after it is gone and
  // when no runtime runs.
  static AdsController* Instance();

  void Describe(platform::Describer& d) override;
  // Builds the mediations; requests no ad and reads nothing of the settings objects.
  void Awake() override;
  void OnApplicationFocus(bool hasFocus) override;

  // Fetches the AdMob id document and starts the AppLovin SDK, at the same time.
  void StartLoadingAds();
  void ShowInterAd(AdsResultAction resultAction);
  void ShowVideoAd(AdsResultAction resultAction);
  void ShowAppOpenAd(AdsResultAction resultAction);
  bool IsAppOpenAdLoaded();
  // Whether the consent page is needed: the AppLovin consent alone decides.
  bool NeedShowConsentPage() const;

  // The mediations, for the pages and for tests; null before Awake.
  BannerAdMediation* BannerAd() const { return _bannerAd.get(); }
  InterAdMediation* InterAd() const { return _interAd.get(); }
  VideoAdMediation* VideoAd() const { return _videoAd.get(); }
  NativeAdMediation* NativeAd() const { return _nativeAd.get(); }
  Assets::Scripts::AD::Applovin::AppOpenAd* AppOpenAd() const { return _appOpenAd.get(); }

 private:
  void InitializeAdmob(const Settings::AdmobKeys& admobKeys);
  void InitializeAppLovin();

  std::unique_ptr<BannerAdMediation> _bannerAd;
  std::unique_ptr<InterAdMediation> _interAd;
  std::unique_ptr<VideoAdMediation> _videoAd;
  std::unique_ptr<NativeAdMediation> _nativeAd;
  std::unique_ptr<Assets::Scripts::AD::Applovin::AppOpenAd> _appOpenAd;
  // Each start adds one listener per network, and each run removes the latest one; the rest go
  // with the controller.
  std::vector<platform::ScopedConnection> _admobKeysListeners;
  std::vector<platform::ScopedConnection> _appLovinInitListeners;
};

}  // namespace AD
