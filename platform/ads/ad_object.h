#pragma once
// One ad as a network serves it: what the app asked for (network, format, ad unit id, the
// extras of the request) and the reports through which the network answers. The SDK surfaces
// (admob::, applovin::) create these and turn the reports into their own events; the network
// behind them (the simulated test network, the in-process fake, on a phone the real SDK) makes
// the reports on the SDK's event thread. Every report that is delivered writes an `ad_event`
// record; a report that does not fit the ad's state (a close of an ad that is not showing,
// anything after Destroy) is dropped and returns false.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ads/ad_failure.h"
#include "platform/ads/ad_kinds.h"
#include "platform/ads/native_assets.h"
#include "platform/core/vector2.h"
#include "platform/ui/color.h"

namespace platform::ads {

class AdObject {
 public:
  //   Idle -> Loading -> Loaded -> Showing -> Finished      (full-screen)
  //                  \-> Failed                              (load failed; a new load may follow)
  // Banners and native ads stay Loaded once loaded; a banner's refresh reports loaded again.
  enum class State { Idle, Loading, Loaded, Failed, Showing, Finished, Destroyed };
  using Extras = std::map<std::string, std::string>;

  // What the surface does with each report; set once, before the ad reaches a network.
  struct Handlers {
    std::function<void(const NativeAssets&)> loaded;
    std::function<void(const AdFailure&)> loadFailed;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdFailure&)> displayFailed;
    std::function<void()> rewarded;
    std::function<void()> clicked;
  };

  // Where a banner sits: size in density-independent units, at the bottom or the top centre of
  // the screen.
  struct BannerLayout {
    Vector2 size{320, 50};
    bool top = false;
    std::optional<Color> background;
  };

  AdObject(AdNetwork network, AdFormat format, std::string adUnitId);
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  void SetHandlers(Handlers handlers);

  AdNetwork Network() const { return _network; }
  AdFormat Format() const { return _format; }
  // An account setting: never written to any log.
  const std::string& AdUnitId() const { return _adUnitId; }
  State GetState() const;
  // The extras of the latest load's request (AdMob's "npa"); empty for AppLovin.
  Extras RequestExtras() const;
  // Loaded and not shown yet (full-screen), or loaded at all (banner, native).
  bool IsShowable() const;
  bool HasBeenRewarded() const;

  BannerLayout GetBannerLayout() const;
  void SetBannerLayout(const BannerLayout& layout);

  // The surface's side, on any thread.
  void BeginLoad(Extras extras = {});
  // Loaded -> Showing; false (and nothing changes) when there is nothing to show.
  bool BeginShow();
  // Later reports are dropped.
  void MarkDestroyed();

  // The network's side, on the SDK's event thread. Handlers run on the calling thread.
  bool ReportLoaded(const NativeAssets& assets = {});
  bool ReportLoadFailed(const AdFailure& failure);
  bool ReportOpened();
  bool ReportClosed();
  // While showing: the ad ends.
  bool ReportDisplayFailed(const AdFailure& failure);
  // A show that BeginShow refused (not loaded, shown already, another ad on screen): the same
  // display-failed event, and the ad stays as it is.
  bool ReportShowRefused(const AdFailure& failure);
  // Once per show, while showing.
  bool ReportRewarded();
  // A banner or native ad that is loaded.
  bool ReportClicked();

 private:
  void LogEvent(const char* what, const AdFailure* failure) const;

  const AdNetwork _network;
  const AdFormat _format;
  const std::string _adUnitId;
  mutable std::mutex _mutex;
  State _state = State::Idle;
  Extras _extras;
  bool _rewarded = false;
  BannerLayout _bannerLayout;
  Handlers _handlers;
};

const char* AdObjectStateName(AdObject::State state);

}  // namespace platform::ads
