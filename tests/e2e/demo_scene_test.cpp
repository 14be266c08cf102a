// The bundled demo, run headless with its own script: ads start with the scene, the button's
// interstitial pays for the add-on, and the file is handed over. On the manual clock: the script
// waits for the real I/O (the ad-id document, the add-on's transfer) with wait-for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>

#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/host_run.h"

namespace {

TEST(DemoSceneTest, ButtonRunsTheInterstitialWhoseRewardLoadsTheAddon) {
  tessary_test::TempDir dir;
  std::filesystem::create_directories(dir.File("game"));
  std::string source = TESSARY_SOURCE_DIR;
  std::string command = std::string(TESSARY_EXE) + " --headless --clock manual --scene " + source +
                        "/content/scenes/demo.json --script " + source +
                        "/content/scenes/demo.script --events " + dir.File("events.jsonl") +
                        " --data-dir " + dir.File("data") + " --game-dir " + dir.File("game") +
                        " --open-with '' 2>/dev/null";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::vector<std::string> trail;
  bool closed = false;  // the reload after the close races the script's own wait; leave it out
  for (const auto& e : tessary_test::ReadEventLog(dir.File("events.jsonl"))) {
    if (e["event"] == "error") ADD_FAILURE() << e;
    if (e["event"] == "ad_event" && e["format"] == "interstitial" && e["network"] == "admob" &&
        !(closed && e["what"] == "loaded")) {
      trail.push_back("interstitial " + e["what"].get<std::string>());
      closed = closed || e["what"] == "closed";
    }
    if (e["event"] == "ad_call" && e["format"] == "banner" && e["what"] == "show")
      trail.push_back("banner shown");
    if (e["event"] == "open_file") trail.push_back("open " + e["path"].get<std::string>());
  }
  std::vector<std::string> expected{"interstitial loaded", "banner shown", "interstitial opened",
                                    "interstitial closed",
                                    "open " + dir.File("data/tessary-demo.mcaddon")};
  // The banner and the first interstitial load in the same frame; their order is the SDK's.
  if (trail.size() > 1 && trail[0] == "banner shown") std::swap(expected[0], expected[1]);
  EXPECT_EQ(trail, expected);
  EXPECT_EQ(tessary_test::ReadFile(dir.File("data/tessary-demo.mcaddon")),
            tessary_test::ReadFile(source + "/content/assets/tessary-demo.mcaddon"));
}

}  // namespace
