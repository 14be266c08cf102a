#pragma once
// A scene with the ad settings, the ad controller, a full-screen blocking group and a button
// below it, over the in-process fake of both networks; helpers to start the networks and to
// complete what the fake holds. Everything runs on the manual clock.
#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_controller.h"
#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/admob_settings.h"
#include "app/ads/settings/applovin_settings.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/input_queue.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/fake_ads.h"

namespace ads_test {

using platform::ads::AdFormat;
using platform::ads::AdNetwork;
using platform::ads::FakeAds;

inline constexpr const char* kInterId = "0123456789abcdef";
inline constexpr const char* kRewardedId = "1123456789abcdef";
inline constexpr const char* kAppOpenId = "2123456789abcdef";
inline constexpr const char* kBannerId = "3123456789abcdef";
// 86 letters and digits.
inline const std::string kSdkKey = [] {
  const std::string alphabet = "Q7wErTy3UiOp9AsDfGh5JkLz";
  std::string key;
  for (size_t i = 0; i < 86; ++i) key += alphabet[(i * 7) % alphabet.size()];
  return key;
}();
inline constexpr const char* kIdDocument =
    R"({"Version":"1","AppId":"app","BannerId":"admob-banner","InterstitialAdId":"admob-inter",)"
    R"("RewardedAdId":"admob-rewarded","NativeAdId":"admob-native"})";

struct SceneOptions {
  bool admobEnabled = true;
  bool withController = true;  // false: only the settings, for tests of single units
  float interAdCoolDown = 5;
  float videoAdCoolDown = 5;
  std::string idDocument = kIdDocument;  // the packaged asset ids.json
  int nativeViews = 0;
};

class AdsFixture : public tessary_test::AppFixture {
 protected:
  // Where the fake raises the SDK events: the test's thread, or a thread of its own.
  virtual FakeAds::Delivery Delivery() const { return FakeAds::Delivery::CallingThread; }

  void SetUp() override {
    AppFixture::SetUp();
    // AppFixture installed the event system already; a second one would take each frame's input
    // again and lose the back key.
    fake = std::make_unique<FakeAds>(Delivery());
  }
  void TearDown() override {
    AppFixture::TearDown();
    // The fake's thread may hand work over until it is joined just now: with the runtime gone,
    // that work is dropped.
    fake.reset();
  }

  // Builds and wakes the scene. Drawing order: the button, then the blocking group over it.
  void BuildScene(const SceneOptions& options = {}) {
    tessary_test::WriteFile(assets + "/ids.json", options.idDocument);
    auto& scene = runtime->GetScene();
    scene.BeginLoad();
    auto* canvas = scene.CreateObject("Canvas");
    auto* buttonObject = scene.CreateObject("Button", canvas);
    Stretch(buttonObject);
    scene.AddComponent<platform::Image>(buttonObject);
    button = scene.AddComponent<platform::Button>(buttonObject);
    listening.push_back(button->onClick.AddListener([this] { ++clicks; }));

    auto* blockerObject = scene.CreateObject("Blocker", canvas);
    Stretch(blockerObject);
    blocker = scene.AddComponent<platform::CanvasGroup>(blockerObject);
    blocker->SetBlocksRaycasts(false);
    blocker->SetAlpha(0);
    scene.AddComponent<platform::Image>(blockerObject);

    auto* adsObject = scene.CreateObject("Ads", canvas);
    settings = scene.AddComponent<AD::Settings::AdSettings>(adsObject);
    settings->isAdmobEnabled = options.admobEnabled;
    settings->interAdCoolDown = options.interAdCoolDown;
    settings->videoAdCoolDown = options.videoAdCoolDown;
    settings->admobServerUrl = AD::Settings::DocumentAddress("ids.json");
    settings->defaultKeys.InterstitialAdId = "default-inter";
    settings->defaultKeys.RewardedAdId = "default-rewarded";
    settings->defaultKeys.BannerId = "default-banner";
    settings->defaultKeys.NativeAdId = "default-native";
    settings->appLovinSdkKey = AD::Settings::AppLovinSdkKey(kSdkKey);
    settings->appLovinInterstitialAdUnitId = AD::Settings::AppLovinAdUnitId(kInterId);
    settings->appLovinRewardedAdUnitId = AD::Settings::AppLovinAdUnitId(kRewardedId);
    settings->appLovinAppOpenAdUnitId = AD::Settings::AppLovinAdUnitId(kAppOpenId);
    settings->appLovinBannerAdUnitId = AD::Settings::AppLovinAdUnitId(kBannerId);

    if (options.withController) {
      controller = scene.AddComponent<AD::AdsController>(adsObject);
      controller->adSettings = settings;
      controller->blockingImage = blocker;
    }
    BuildNativeViews(scene, canvas, options.nativeViews);
    scene.EndLoad();
    Frames(1);
  }
  // Tests with native views fill them in; the default has none.
  virtual void BuildNativeViews(platform::Scene&, platform::ScreenObject*, int) {}

  static void Stretch(platform::ScreenObject* object) {
    object->SetAnchorMin({0, 0});
    object->SetAnchorMax({1, 1});
    object->SetSizeDelta({0, 0});
  }

  // StartLoadingAds and both networks running (AdMob with the id document, AppLovin started).
  void StartAds() {
    controller->StartLoadingAds();
    StartAppLovin();
    WaitForAdmob();
  }
  void StartAppLovin() {
    ASSERT_TRUE(fake->IsStartRequested(AdNetwork::Applovin));
    ASSERT_TRUE(fake->CompleteStart(AdNetwork::Applovin));
    Frames(1);
  }
  // The id document is read through the HTTP client's worker; the first AdMob load follows it.
  void WaitForAdmob() {
    ASSERT_TRUE(
        FramesUntil([&] { return fake->LoadCount(AdNetwork::Admob, AdFormat::Interstitial) > 0; }));
  }

  // Completes (or fails) the oldest load in flight and lets the hand-off run.
  void Complete(AdNetwork network, AdFormat format) {
    ASSERT_TRUE(fake->CompleteLoad(network, format))
        << platform::ads::AdNetworkName(network) << " " << platform::ads::AdFormatName(format);
    Frames(1);
  }
  void Fail(AdNetwork network, AdFormat format) {
    ASSERT_TRUE(fake->FailLoad(network, format));
    Frames(1);
  }
  size_t Loads(AdNetwork network, AdFormat format) const {
    return fake->LoadCount(network, format);
  }
  size_t Shows(AdNetwork network, AdFormat format) const {
    return fake->ShowCount(network, format);
  }

  // A tap at the screen's centre through the event system; true when the button got the click.
  bool TapButton() {
    int before = clicks;
    platform::Vector2 centre{540, 960};
    platform::InputQueue::PointerDown(centre);
    platform::InputQueue::PointerUp(centre);
    Frames(1);
    return clicks > before;
  }

  std::vector<std::string> LogLines(const std::string& level) const {
    std::vector<std::string> out;
    for (auto& e : Events("log"))
      if (e["level"] == level) out.push_back(e["text"]);
    return out;
  }

  std::unique_ptr<FakeAds> fake;
  AD::Settings::AdSettings* settings = nullptr;
  AD::AdsController* controller = nullptr;
  platform::CanvasGroup* blocker = nullptr;
  platform::Button* button = nullptr;
  int clicks = 0;
};

// Records the results a callback receives, and the frame of each.
struct ResultLog {
  std::vector<AD::AdsResult> results;
  std::vector<int64_t> frames;
  AD::AdsResultAction Action() {
    return [this](AD::AdsResult r) {
      results.push_back(r);
      frames.push_back(platform::Time::FrameCount());
    };
  }
};

}  // namespace ads_test
