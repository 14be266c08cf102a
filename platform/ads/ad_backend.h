#pragma once
// What sits behind the two SDK call surfaces: the simulated test network (SimulatedAds), the
// in-process fake of the unit tests (FakeAds), and on a phone the real SDKs. The surfaces call
// it on whatever thread the app calls them (normally the main thread; the native pool loads from
// the SDK's event thread); it answers through the AdObject's reports on the SDK's event thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_kinds.h"

namespace platform::ads {

class AdObject;

class AdBackend {
 public:
  // What an SDK is started with. The key is an account setting: a backend never logs it.
  struct SdkStart {
    AdNetwork network = AdNetwork::Admob;
    std::string sdkKey;  // AppLovin only
    bool hasUserConsent = false;
    bool doNotSell = false;
    bool ageRestrictedUser = false;
  };

  virtual ~AdBackend() = default;

  // Starts one SDK; `started` runs on that SDK's event thread once it is ready.
  virtual void Initialize(const SdkStart& start, std::function<void()> started) = 0;
  // The ad is Loading; exactly one of ReportLoaded or ReportLoadFailed follows.
  virtual void Load(const std::shared_ptr<AdObject>& ad) = 0;
  // Presents a full-screen ad (BeginShow); when that refuses, the backend reports ShowRefused.
  virtual void Show(const std::shared_ptr<AdObject>& ad) = 0;
  // A banner on screen (once it has loaded) or off it.
  virtual void SetBannerVisible(const std::shared_ptr<AdObject>& ad, bool visible) = 0;
  // Whether a loaded banner fetches a new creative by itself from time to time.
  virtual void SetBannerAutoRefresh(const std::shared_ptr<AdObject>& ad, bool enabled) = 0;
  // The ad is gone: nothing more is reported, a banner leaves the screen.
  virtual void Destroy(const std::shared_ptr<AdObject>& ad) = 0;

  // The backend of this process (not owned); null leaves every load unanswered.
  static void Install(AdBackend* backend);
  static AdBackend* Current();
};

// Forgets what the SDK surfaces hold across a run: the AppLovin events' listeners, its privacy
// flags, key and ready ads, the started flags, the native registrations and loaders in flight.
// The fake and the simulated network call it when they start and stop, so a test that ends
// leaves no listener behind that points into its destroyed objects.
void ResetSdkSurfaces();

}  // namespace platform::ads
