// End to end: a scene file with the ad settings, the controller and a button bound to the ad
// runner, over the simulated test network. A tap shows the interstitial with time standing still;
// closing it runs the reward actions once; a second tap within the cooldown runs them at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/ads/ads_controller.h"
#include "app/ads/inter_ad_mediation.h"
#include "platform/ads/simulated/simulated_ads.h"
#include "platform/core/scene_loader.h"
#include "platform/input/input_queue.h"
#include "platform/time/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_layout.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/zip_files.h"

namespace {

constexpr const char* kScene = TESSARY_SOURCE_DIR "/tests/app/ads/scenes/interstitial_button.json";
constexpr const char* kScript =
    TESSARY_SOURCE_DIR "/tests/app/ads/scenes/interstitial_button.script";
constexpr const char* kIds = R"({"InterstitialAdId":"admob-inter","BannerId":"admob-banner"})";

size_t Count(const std::vector<nlohmann::json>& events, const std::string& event,
             const std::string& key, const std::string& value) {
  size_t n = 0;
  for (auto& e : events)
    if (e["event"] == event && e.contains(key) && e[key] == value) ++n;
  return n;
}

// Reward actions load "reward.mcaddon" from the assets: each run is one transfer.
size_t RewardRuns(const std::vector<nlohmann::json>& events) {
  size_t n = 0;
  for (auto& e : events)
    if (e["event"] == "http" && e["state"] == "InProgress" &&
        e["url"].get<std::string>().find("reward.mcaddon") != std::string::npos)
      ++n;
  return n;
}

size_t AdmobInterstitialShows(const std::vector<nlohmann::json>& events) {
  size_t n = 0;
  for (auto& e : events)
    if (e["event"] == "ad_call" && e["network"] == "admob" && e["format"] == "interstitial" &&
        e["what"] == "show")
      ++n;
  return n;
}

class InterstitialButtonTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    tessary_test::WriteFile(assets + "/ads-ids.json", kIds);
    tessary_test::WriteZipArchive(assets + "/reward.mcaddon", {{"manifest.json", "{}"}});
  }
  void TearDown() override {
    if (ads) ads->Stop();
    AppFixture::TearDown();
    ads.reset();
  }
  void Tap(platform::ScreenObject* object) {
    auto centre = platform::RectTransforms::WorldRect(*object).Center();
    platform::InputQueue::PointerDown(centre);
    platform::InputQueue::PointerUp(centre);
    Frames(1);
  }
  std::unique_ptr<platform::ads::SimulatedAds> ads;
};

TEST_F(InterstitialButtonTest, TapShowsCloseRewardsSecondTapRewardsAtOnce) {
  ads = std::make_unique<platform::ads::SimulatedAds>();
  ads->Install(*runtime);
  platform::EventSystem::Install(*runtime);
  platform::SceneLoader::SetAssetRoot(assets);
  platform::SceneLoader::LoadFile(kScene, runtime->GetScene());
  auto& scene = runtime->GetScene();
  auto* controller = scene.Find("/Canvas/Ads")->GetComponent<AD::AdsController>();
  auto* button = scene.Find("/Canvas/Button");
  ASSERT_NE(controller, nullptr);

  controller->StartLoadingAds();
  ASSERT_TRUE(FramesUntil([&] { return controller->InterAd()->IsAdLoaded(); }));

  Tap(button);
  EXPECT_EQ(AdmobInterstitialShows(events), 1u);
  ASSERT_NE(ads->FullScreenObject(), nullptr);
  EXPECT_TRUE(ads->FullScreenObject()->ActiveInHierarchy());
  EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
  Frames(60);
  EXPECT_EQ(platform::Time::DeltaTime(), 0.0f) << "time stands still";
  EXPECT_EQ(RewardRuns(events), 0u);
  // The ad takes every tap: the button below it does nothing.
  Tap(button);
  EXPECT_EQ(AdmobInterstitialShows(events), 1u);
  EXPECT_EQ(RewardRuns(events), 0u);

  ads->ScriptCommand("admob", "interstitial", "close");
  ASSERT_TRUE(FramesUntil([&] { return RewardRuns(events) > 0; }));
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  Frames(30);
  EXPECT_EQ(RewardRuns(events), 1u) << "once";

  // Within the cooldown: the reward actions run during the tap's own frame, no ad is shown.
  auto before = events.size();
  Tap(button);
  std::vector<nlohmann::json> tapFrame(events.begin() + static_cast<long>(before), events.end());
  EXPECT_EQ(RewardRuns(tapFrame), 1u);
  EXPECT_EQ(AdmobInterstitialShows(events), 1u);
  EXPECT_EQ(Count(events, "log", "level", "error"), 0u);
}

// The same run through the headless host, its script and its event log. The script waits for
// AdMob's interstitial to load before its tap: AdMob starts only once the ad-id document has come
// through the HTTP worker, after a number of frames that differs from run to run.
TEST(InterstitialButtonHeadlessTest, HostRun) {
  tessary_test::TempDir dir;
  std::filesystem::create_directories(dir.File("assets"));
  tessary_test::WriteFile(dir.File("assets/ads-ids.json"), kIds);
  tessary_test::WriteZipArchive(dir.File("assets/reward.mcaddon"), {{"manifest.json", "{}"}});
  std::string events = dir.File("events.jsonl");
  std::string command = std::string(TESSARY_EXE) + " --headless --clock manual --scene " + kScene +
                        " --script " + kScript + " --events " + events + " --data-dir " +
                        dir.File("data") + " --assets-dir " + dir.File("assets") + " > " +
                        dir.File("out.txt") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << tessary_test::ReadFile(dir.File("out.txt"));
  std::vector<nlohmann::json> records = tessary_test::ReadEventLog(events);

  EXPECT_EQ(AdmobInterstitialShows(records), 1u);
  size_t interstitialShows = 0;
  for (auto& e : records)
    interstitialShows +=
        e["event"] == "ad_call" && e["format"] == "interstitial" && e["what"] == "show";
  EXPECT_EQ(interstitialShows, 1u) << "no other network's interstitial showed";
  EXPECT_EQ(RewardRuns(records), 2u);
  // The first reward follows the close; the dump taken while the ad showed saw a stopped clock.
  // (The script's close runs at the frame's input step; the hand-off reaches the app in the same
  // frame's main-thread step, so the order of the records is what tells.)
  int64_t closeAt = -1, firstRewardAt = -1;
  for (size_t i = 0; i < records.size(); ++i) {
    auto& e = records[i];
    if (closeAt < 0 && e["event"] == "ad_event" && e["format"] == "interstitial" &&
        e["what"] == "closed")
      closeAt = static_cast<int64_t>(i);
    if (firstRewardAt < 0 && e["event"] == "http" && e["state"] == "InProgress" &&
        e["url"].get<std::string>().find("reward.mcaddon") != std::string::npos)
      firstRewardAt = static_cast<int64_t>(i);
  }
  EXPECT_GE(closeAt, 0);
  EXPECT_GT(firstRewardAt, closeAt);
  for (auto& e : records) EXPECT_NE(e["event"], "error") << e;
}

}  // namespace
