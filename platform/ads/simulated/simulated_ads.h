#pragma once
// The simulated test network behind both SDK surfaces, behaving as a real SDK would on a phone:
// loads end after their latency on the network's own event thread, full-screen ads and banners
// are screen objects over the scene, native ads come from the content folder's creatives
// (docs/ads.md). The host calls Install before the scene loads and Stop before the runtime shuts
// down (the SDK threads run app code that the scene owns).
#include <memory>
#include <string>

#include "platform/ads/ad_backend.h"
#include "platform/ads/simulated/simulated_ads_settings.h"
#include "platform/core/forward.h"

namespace platform {
class Runtime;
}

namespace platform::ads {

class SdkThread;

class SimulatedAds : public AdBackend {
 public:
  explicit SimulatedAds(SimulatedAdsSettings settings = SimulatedAdsSettings::Defaults());
  ~SimulatedAds() override;
  SimulatedAds(const SimulatedAds&) = delete;
  SimulatedAds& operator=(const SimulatedAds&) = delete;

  // Becomes the backend of both SDK surfaces and hooks into the runtime's frames: the SDK
  // threads' clock (input step) and taps on native ads (main-queue step, after the frame's input
  // has been taken in).
  void Install(Runtime& runtime);
  // Joins the SDK threads and leaves the surfaces; the frame hooks then do nothing. Idempotent.
  void Stop();

  // `ad NETWORK FORMAT ACTION` of the headless script, on the main thread:
  //   load-ok, load-fail  the loads of the format in flight end so now; with none in flight, the
  //                       next load ends so (after its latency)
  //   close               the showing full-screen ad closes, as if its close button was tapped
  //   reward              the showing rewarded ad grants its reward now
  //   display-fail        the showing full-screen ad fails; with none showing, the next show does
  // Throws ArgumentError for an unknown word or an action that does not fit the format, and
  // InvalidOperationError for a close or reward with no such ad showing (nothing changes).
  void ScriptCommand(const std::string& network, const std::string& format,
                     const std::string& action);

  const SimulatedAdsSettings& Settings() const;
  SdkThread& ThreadOf(AdNetwork network);
  // The screen objects of the ads on screen, or null (tests and dumps).
  ScreenObject* FullScreenObject() const;
  ScreenObject* BannerObject(AdNetwork network) const;

  // AdBackend
  void Initialize(const SdkStart& start, std::function<void()> started) override;
  void Load(const std::shared_ptr<AdObject>& ad) override;
  void Show(const std::shared_ptr<AdObject>& ad) override;
  void SetBannerVisible(const std::shared_ptr<AdObject>& ad, bool visible) override;
  void SetBannerAutoRefresh(const std::shared_ptr<AdObject>& ad, bool enabled) override;
  void Destroy(const std::shared_ptr<AdObject>& ad) override;

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace platform::ads
