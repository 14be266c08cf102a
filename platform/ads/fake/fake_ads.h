#pragma once
// An in-process fake of both ad networks for unit tests: nothing happens by itself. The test
// sees every start, load and show the app asks for, and completes them step by step: a load
// succeeds or fails, a full-screen ad closes, grants its reward or fails to display, a banner
// refreshes, a native ad is clicked. The SDK events are raised inside those calls, on the
// calling thread, or (Delivery::OwnThread) on a thread of the fake's own, which the call waits
// for, so the app's hand-offs to the main thread are exercised either way: what the app hands
// over runs at the next frame's main-thread step.
//
// Create it before the app objects that subscribe to SDK events; it resets the SDK surfaces when
// it is created and when it is destroyed.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_failure.h"
#include "platform/ads/native_assets.h"
#include "platform/core/forward.h"

namespace platform::ads {

class SdkThread;

class FakeAds : public AdBackend {
 public:
  enum class Delivery { CallingThread, OwnThread };

  struct LoadRecord {
    AdNetwork network;
    AdFormat format;
    std::string adUnitId;
    std::map<std::string, std::string> extras;  // the request's (AdMob)
  };

  explicit FakeAds(Delivery delivery = Delivery::CallingThread);
  ~FakeAds() override;
  FakeAds(const FakeAds&) = delete;
  FakeAds& operator=(const FakeAds&) = delete;

  // Starts.
  bool IsStartRequested(AdNetwork network) const;
  // What the SDK was started with (the AppLovin flags and key), once requested.
  std::optional<SdkStart> StartRequest(AdNetwork network) const;
  // Raises the start event; false when no start is waiting.
  bool CompleteStart(AdNetwork network);

  // Loads, oldest first.
  std::vector<LoadRecord> Loads() const;
  size_t LoadCount(AdNetwork network, AdFormat format) const;
  size_t PendingLoadCount(AdNetwork network, AdFormat format) const;
  // Ends the oldest load in flight of the format; false when there is none.
  bool CompleteLoad(AdNetwork network, AdFormat format, const NativeAssets& assets = {});
  // The default failure is a no-fill of the network (AdMob code kNoFill; AppLovin NoFill).
  bool FailLoad(AdNetwork network, AdFormat format, std::optional<AdFailure> failure = {});

  // Full-screen ads.
  size_t ShowCount(AdNetwork network, AdFormat format) const;
  bool IsShowing(AdNetwork network, AdFormat format) const;
  // Each acts on the showing ad of the format; false when none is showing (or, for Reward, it
  // was rewarded already).
  bool Close(AdNetwork network, AdFormat format);
  bool Reward(AdNetwork network, AdFormat format);
  bool FailDisplay(AdNetwork network, AdFormat format, std::optional<AdFailure> failure = {});

  // Banners: the network's latest banner.
  bool IsBannerVisible(AdNetwork network) const;
  bool IsBannerAutoRefreshing(AdNetwork network) const;
  // A new creative for a loaded banner: its loaded event again. False when none is loaded.
  bool RefreshBanner(AdNetwork network);

  // Native ads: a tap on a registered element counts when the SDK would count it (the element
  // is active and its BoxCollider enabled); false when it does not.
  bool TapNativeElement(ScreenObject* element);
  // Raises the clicked event of the ad registered on the element, whatever its collider.
  bool ClickNative(ScreenObject* element);

  // The thread the fake raises events on (the test's own for CallingThread).
  std::thread::id EventThreadId() const;

  // AdBackend
  void Initialize(const SdkStart& start, std::function<void()> started) override;
  void Load(const std::shared_ptr<AdObject>& ad) override;
  void Show(const std::shared_ptr<AdObject>& ad) override;
  void SetBannerVisible(const std::shared_ptr<AdObject>& ad, bool visible) override;
  void SetBannerAutoRefresh(const std::shared_ptr<AdObject>& ad, bool enabled) override;
  void Destroy(const std::shared_ptr<AdObject>& ad) override;

 private:
  struct Banner {
    std::weak_ptr<AdObject> ad;
    bool visible = false;
    bool autoRefresh = true;
  };
  // Runs `fn` where the fake raises its events and waits for it.
  void Deliver(const std::function<void()>& fn);
  std::shared_ptr<AdObject> TakePending(AdNetwork network, AdFormat format);
  std::shared_ptr<AdObject> Showing(AdNetwork network, AdFormat format) const;

  const Delivery _delivery;
  const std::thread::id _testThread;
  std::unique_ptr<SdkThread> _thread;
  mutable std::mutex _mutex;
  std::map<AdNetwork, SdkStart> _startRequests;
  std::map<AdNetwork, std::function<void()>> _startsWaiting;
  std::vector<LoadRecord> _loads;
  std::vector<std::shared_ptr<AdObject>> _pending;
  std::vector<std::shared_ptr<AdObject>> _shown;  // every show, in order
  std::map<AdNetwork, Banner> _banners;
};

}  // namespace platform::ads
