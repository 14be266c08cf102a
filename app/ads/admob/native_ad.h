#pragma once
// The native-ad pool: keeps the app's native views filled with loaded AdMob ads and replaces an
// ad as soon as it has been clicked, with a spare ad at once or, without one, after new loads.
//
// Every loader event is handed to the main thread (in the order the SDK raised them) before it
// touches the three collections, and the screen changes follow there in the same step, so the
// collections and the views are only ever touched on the main thread.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ads/native/loaded_native_links.h"
#include "platform/ads/admob/ad_error.h"
#include "platform/ads/admob/ad_loader.h"
#include "platform/ads/admob/native_ad.h"
#include "platform/async/hand_off.h"

namespace AD::Settings {
class AdSettings;
}
namespace AD::Native {
class NativeComponentsContainer;
}

namespace AD::Admob {

class NativeAd {
 public:
  using Container = Native::NativeComponentsContainer;

  // Every container starts free, in list order.
  NativeAd(Settings::AdSettings* adSettings, const std::vector<Container*>& nativeAdViews);
  ~NativeAd();
  NativeAd(const NativeAd&) = delete;
  NativeAd& operator=(const NativeAd&) = delete;

  // Stores the ad unit id and starts two loads per free container.
  void Initialize(std::string admobId);

  // Containers that show no ad, oldest first.
  const std::deque<Container*>& FreeContainers() const { return _unusedNativeAdViews; }
  size_t SpareAdCount() const { return _unusedNativeAds.size(); }
  size_t AssignedContainerCount() const { return _usedNativeAdViews.size(); }

 private:
  using Loader = platform::ads::admob::AdLoader;
  using SdkNativeAd = platform::ads::admob::NativeAd;

  void LoadAd(size_t count);
  void LoadAd();
  void OnNativeAdLoaded(const std::shared_ptr<Loader>& sender,
                        const std::shared_ptr<SdkNativeAd>& ad);
  void OnNativeAdClicked(const std::shared_ptr<Loader>& sender);
  void OnNativeAdFailedToLoad(const std::shared_ptr<Loader>& sender,
                              const platform::ads::admob::AdError& error);
  void RegisterNativeAd(const std::shared_ptr<SdkNativeAd>& nativeAd, Container* container);

  Settings::AdSettings* const _adSettings;
  std::string _admobId;
  std::deque<Container*> _unusedNativeAdViews;
  // By the loader's identity: a loader stands for exactly one ad.
  std::map<std::shared_ptr<Loader>, Container*> _usedNativeAdViews;
  std::deque<Native::LoadedNativeLinks> _unusedNativeAds;
  platform::HandOff _handOff;
};

}  // namespace AD::Admob
