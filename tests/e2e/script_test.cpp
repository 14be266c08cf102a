// The headless host's script: `wait-for` on event-log records (written on any thread) and on an
// object's state, script errors and the exit status, and the numbers a script accepts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/fixtures/host_run.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/fixtures/zip_files.h"

namespace {

using tessary_test::WriteFile;

const std::string kLoaderScene = TESSARY_SOURCE_DIR "/tests/e2e/scenes/loader.json";
const std::string kCallScene = TESSARY_SOURCE_DIR "/tests/e2e/scenes/call_forms.json";
const std::string kAdsScene = TESSARY_SOURCE_DIR "/tests/app/ads/scenes/interstitial_button.json";

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.File("assets"));
    std::filesystem::create_directories(dir.File("game"));
  }

  // The manual clock throughout: what real I/O takes must not matter to a script that waits for it.
  tessary_test::HostRun Run(const std::string& scene, const std::string& script,
                            const std::string& flags = "") {
    WriteFile(dir.File("script.txt"), script);
    std::string command = std::string(TESSARY_EXE) + " --headless --clock manual --scene '" +
                          scene + "' --script '" + dir.File("script.txt") + "' --events '" +
                          dir.File("events.jsonl") + "' --data-dir '" + dir.File("data") +
                          "' --assets-dir '" + dir.File("assets") + "' --game-dir '" +
                          dir.File("game") + "' --open-with '' " + flags;
    return tessary_test::RunHost(command, dir.File("events.jsonl"), dir.File("stderr.txt"));
  }

  // The error messages, the script's folder left out.
  std::vector<std::string> ErrorMessages(const tessary_test::HostRun& run) const {
    std::vector<std::string> out;
    for (auto& e : run.Of("error")) {
      std::string message = e["message"];
      if (message.starts_with(dir.Path() + "/")) message.erase(0, dir.Path().size() + 1);
      out.push_back(message);
    }
    return out;
  }

  tessary_test::TempDir dir;
};

// Each row runs on the loader scene; every error message is listed, in order.
TEST_F(ScriptTest, WaitForEndsOnARecordOrAStateAndATimeoutIsAScriptError) {
  struct Case {
    const char* what;
    std::string script, flags;
    int exitCode;
    std::vector<std::string> errors;
  } cases[] = {
      {"a record written before the wait counts, and no frame passes",
       "dump /Canvas/Loader\nwait-for 2s dump path=/Canvas/Loader\ndump /Canvas/Loader\n",
       "",
       0,
       {}},
      {"a record is taken once",
       "dump /Canvas/Loader\nwait-for 2s dump\nwait-for 100ms dump\n",
       "",
       3,
       {"script.txt:3: wait-for dump timed out after 0.1s"}},
      {"a record after the one an earlier wait-for took still counts",
       "dump /Canvas/Loader\ndump /Canvas\nwait-for 2s dump path=/Canvas/Loader\n"
       "wait-for 2s dump path=/Canvas\n",
       "",
       0,
       {}},
      {"fields must all match",
       "dump /Canvas/Loader\nwait-for 100ms dump path=/Canvas/Loader state=1\n",
       "",
       3,
       {"script.txt:2: wait-for dump path=/Canvas/Loader state=1 timed out after 0.1s"}},
      {"!= needs the field there and different",
       "dump /Canvas/Loader\nwait-for 100ms dump path!=/Canvas/Loader\nwait-for 100ms dump "
       "nothing!=1\n",
       "",
       3,
       {"script.txt:2: wait-for dump path!=/Canvas/Loader timed out after 0.1s",
        "script.txt:3: wait-for dump nothing!=1 timed out after 0.1s"}},
      {"nothing comes",
       "wait-for 100ms native_message\nframes 1\n",
       "",
       3,
       {"script.txt:1: wait-for native_message timed out after 0.1s"}},
      {"--keep-going: the same error, exit status 0",
       "wait-for 100ms native_message\n",
       "--keep-going",
       0,
       {"script.txt:1: wait-for native_message timed out after 0.1s"}},
      {"a state that holds at once",
       "set /Canvas/Loader ModName x.mcaddon\nwait-for 2s /Canvas/Loader ModName=x.mcaddon "
       "active=true\n",
       "",
       0,
       {}},
      {"a state that does not come says what it saw",
       "wait-for 100ms /Canvas/Loader ModName~=other\n",
       "",
       3,
       {"script.txt:1: wait-for /Canvas/Loader ModName~=other timed out after 0.1s (ModName is "
        "\"pack.mcaddon\")"}},
      {"an object that never appears",
       "wait-for 100ms /Canvas/Nothing active=true\n",
       "",
       3,
       {"script.txt:1: wait-for /Canvas/Nothing active=true timed out after 0.1s (no object at "
        "/Canvas/Nothing)"}},
      {"an ad action with nothing to act on",
       "ad admob interstitial close\nad admob rewarded reward\n",
       "",
       3,
       {"script.txt:1: ad admob interstitial close: no admob interstitial ad is showing",
        "script.txt:2: ad admob rewarded reward: no admob rewarded ad is showing"}},
      {"a quoted path may hold blanks, in a command and in a wait-for",
       "dump \"/Canvas/Loader\"\ndump \"/Canvas/No such\"\n"
       "wait-for 100ms \"/Canvas/No such\" active=true\n",
       "",
       3,
       {"script.txt:2: no object at /Canvas/No such",
        "script.txt:3: wait-for /Canvas/No such active=true timed out after 0.1s (no object at "
        "/Canvas/No such)"}},
      {"a failed command names its place once",
       "set /Canvas/Loader ModName 42\n",
       "",
       3,
       {"script.txt:1: at /: expected a string"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = Run(kLoaderScene, c.script, c.flags);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
    EXPECT_EQ(ErrorMessages(run), c.errors);
    auto dumps = run.Of("dump");
    if (dumps.size() == 2 && c.errors.empty()) {
      EXPECT_EQ(dumps[0]["frame"], dumps[1]["frame"]) << "the wait-for ended at once";
    }
  }
}

// The transfer ends on the HTTP worker thread, held back until the run is waiting for it.
TEST_F(ScriptTest, WaitForSeesARecordWrittenOnTheHttpWorker) {
  tessary_test::HttpTestServer server;
  const std::string pack = tessary_test::AddonArchiveBytes(50000);
  server.Route("/pack.mcaddon",
               {.kind = tessary_test::HttpRoute::Kind::Stall, .body = pack, .sendBytes = 1000});
  auto running = std::async(std::launch::async, [&] {
    return Run(kLoaderScene,
               "set /Canvas/Loader IsLoadFromServer true\n"
               "set /Canvas/Loader ServerPathToMod " +
                   server.Url("/pack.mcaddon") +
                   "\n"
                   "call /Canvas/Loader AddonLoad\n"
                   "wait-for 20s http url~=pack.mcaddon state!=InProgress\n"
                   "call /Canvas/Loader OpenAddon\n");
  });
  // Released once the request is in; the host is in its wait-for by then, or about to be.
  while (server.RequestCount("/pack.mcaddon") == 0 &&
         running.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
  }
  server.ReleaseStalls();
  auto run = running.get();
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ErrorMessages(run), std::vector<std::string>{});
  EXPECT_EQ(run.Texts("open_file", "path"),
            std::vector<std::string>{nlohmann::json(dir.File("data/pack.mcaddon")).dump()});
  EXPECT_TRUE(tessary_test::ReadFile(dir.File("data/pack.mcaddon")) == pack);
}

// The simulated network's screens come into being with the first banner, which shows once the
// ad-id document has arrived (AdMob's) or AppLovin has started, whichever wins.
TEST_F(ScriptTest, WaitForAStateTestsItEveryFrameUntilItHolds) {
  WriteFile(dir.File("assets/ads-ids.json"),
            R"({"InterstitialAdId":"admob-inter","BannerId":"admob-banner"})");
  auto run = Run(kAdsScene,
                 "call /Canvas/Ads StartLoadingAds\n"
                 "wait-for 20s /SimulatedAds activeInHierarchy=true\n"
                 "dump /SimulatedAds\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 1u);
  ASSERT_GE(dumps[0]["state"]["children"].size(), 1u);
  EXPECT_EQ(dumps[0]["state"]["children"][0]["activeInHierarchy"], true) << "the banner";
  // The screens are made in the frame where the first banner shown is both asked for and loaded.
  auto firstFrame = [&](const std::string& event, const std::string& what,
                        const std::string& network) -> int64_t {
    for (auto& e : run.Of(event))
      if (e["format"] == "banner" && e["what"] == what &&
          (network.empty() || e["network"] == network))
        return e["frame"].get<int64_t>();
    return -1;
  };
  std::string network;
  for (auto& e : run.Of("ad_call"))
    if (network.empty() && e["format"] == "banner" && e["what"] == "show") network = e["network"];
  int64_t shownAt =
      std::max(firstFrame("ad_call", "show", network), firstFrame("ad_event", "loaded", network));
  ASSERT_GE(shownAt, 0);
  EXPECT_EQ(dumps[0]["frame"].get<int64_t>(), shownAt + 1)
      << "seen at the input step of the frame after the show";
}

// A user watches the rewarded test ad to its reward and closes it with its X: the ad does not
// leave by itself at the reward, and the reward action runs once.
TEST_F(ScriptTest, TheRewardedTestAdStaysAfterItsRewardUntilItsCloseIsTapped) {
  WriteFile(dir.File("assets/ads-ids.json"), R"({"RewardedAdId":"admob-rewarded"})");
  auto run = Run(kAdsScene,
                 "call /Canvas/Ads StartLoadingAds\n"
                 "wait-for 20s ad_event network=admob format=rewarded what=loaded\n"
                 // The unit takes the loaded ad in the frame's hand-off step, after the input.
                 "frames 1\n"
                 "call /Canvas/Runner ShowVideoAdWithRewardAction\n"
                 "wait-for 5s ad_event network=admob format=rewarded what=opened\n"
                 "wait-for 10s ad_event network=admob format=rewarded what=rewarded\n"
                 "wait 3s\n"
                 "dump /SimulatedAds/FullScreenAd\n"
                 "tap /SimulatedAds/FullScreenAd/Close\n"
                 "frames 2\n"
                 "dump /SimulatedAds/FullScreenAd\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["state"]["activeInHierarchy"], true) << "3 s after the reward";
  EXPECT_EQ(dumps[1]["state"]["activeInHierarchy"], false) << "after the X";
  std::vector<std::string> events;
  for (auto& e : run.Of("ad_event"))
    if (e["network"] == "admob" && e["format"] == "rewarded" && e["what"] != "loaded")
      events.push_back(e["what"]);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed"}));
}

// A malformed line stops the run before it starts and names the line; the bounds themselves are
// accepted (after a quit, so that they never run).
TEST_F(ScriptTest, NumbersAreFiniteDecimalsWithinBounds) {
  auto accepted = Run(kLoaderScene,
                      "wait 0\nwait 50ms\nwait 0.05s\nwait 0.01\nframes 0\nframes 2\nquit\n"
                      "wait 86400s\nwait 86400000ms\nframes 100000000\nframes 000000001\n"
                      "wait-for 86400s log\ndrag /Canvas -12.5 +3\n");
  EXPECT_EQ(accepted.exitCode, 0) << accepted.stderrText;

  const char* malformed[] = {
      "wait inf",
      "wait nan",
      "wait 0x10",
      "wait 1e308s",
      "wait 1e3",
      "wait -1",
      "wait +1",
      "wait .5",
      "wait 5.",
      "wait 1.5h",
      "wait 86400.001s",
      "wait 86400001ms",
      "wait 1s 2s",
      "frames 99999999999999999999",
      "frames 100000001",
      "frames -1",
      "frames 1.5",
      "frames 1e3",
      "frames 0x10",
      "wait-for inf log",
      "wait-for 1e3s log",
      "wait-for 86401s log",
      "wait-for 10s",
      "wait-for 10s /Canvas",
      "wait-for 10s log level",
      "wait-for 10s Log",
      "wait-for 10s log text=\"open",
      "drag /Canvas inf 0",
      "dump \"/Canvas",
      "dump \"/Canvas\"x",
      "tap \"/Canvas\\q\"",
  };
  for (const char* line : malformed) {
    auto run = Run(kLoaderScene, "frames 1\n" + std::string(line) + "\n");
    EXPECT_EQ(run.exitCode, 1) << line;
    EXPECT_NE(run.stderrText.find("script.txt:2: "), std::string::npos) << line << run.stderrText;
  }
}

}  // namespace

namespace {

// Panel's animator stands before its page and both declare Show: the plain form reaches the
// animator (the page is on, but not in the stack), the typed form the page (pushed), a type
// that is not on the object is an error naming it.
TEST_F(ScriptTest, CallWithATypeReachesThatComponentOrADerivedOne) {
  auto run = Run(kCallScene,
                 "call /Canvas/Panel Show\n"
                 "frames 40\n"
                 "dump /Canvas/Pages\n"
                 "call /Canvas/Panel UI.Animations.OverlayPageAnimator.Hide\n"
                 "frames 40\n"
                 "call /Canvas/Panel UI.UIStates.UIOverlayPage.Show\n"
                 "dump /Canvas/Pages\n"
                 "call /Canvas/Panel UI.UIStates.UISimplePage.Show\n"
                 "call /Canvas/Panel No.Such.Type.Show\n");
  EXPECT_EQ(run.exitCode, 3) << run.stderrText;
  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 2u);
  auto stackOf = [](const nlohmann::json& dump) {
    for (auto& c : dump["state"]["components"])
      if (c["type"] == "UI.UIStates.UIPagesController") return c["fields"]["pageStack"].dump();
    return std::string("none");
  };
  EXPECT_EQ(stackOf(dumps[0]), R"(["/Canvas/Bottom"])");
  EXPECT_EQ(stackOf(dumps[1]), R"(["/Canvas/Bottom","/Canvas/Panel"])");
  auto errors = ErrorMessages(run);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0],
            "script.txt:8: no component of type UI.UIStates.UISimplePage on /Canvas/Panel declares "
            "a method 'Show'");
  EXPECT_EQ(errors[1],
            "script.txt:9: no component of type No.Such.Type on /Canvas/Panel declares a method "
            "'Show'");
}

// The leave-the-app button ends the run after its frame, with exit 0, whatever the script has
// left; the commands after it never run.
TEST_F(ScriptTest, TheAppEndsTheRunWhenItAsksTo) {
  WriteFile(dir.File("quit.json"), R"({"format": 1, "objects": [
      {"name": "Quitter", "components": [{"type": "AppQuitter"}]}]})");
  auto run = Run(dir.File("quit.json"), "call /Quitter Quit\nwait 1\ndump /Quitter\n");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.Count("quit"), 1u);
  EXPECT_EQ(run.Count("dump"), 0u);
}

}  // namespace
