// The example page scene run twice with one data folder: the first run asks for consent, waits
// out the loading screen and closes a dialog with the back key, which never closes the bottom
// page; the second run finds the consent stored and starts at the loading screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::WriteFile;

class PagesSceneTest : public ::testing::Test {
 protected:
  tessary_test::HostRun Run(const std::string& script) {
    WriteFile(dir.File("script.txt"), script);
    std::string source = TESSARY_SOURCE_DIR;
    std::string command = std::string(TESSARY_EXE) + " --headless --clock manual --scene '" +
                          source + "/content/scenes/pages.json' --ads '" + source +
                          "/tests/e2e/scenes/pages-ads.json' --script '" + dir.File("script.txt") +
                          "' --events '" + dir.File("events.jsonl") + "' --data-dir '" +
                          dir.File("data") + "' --assets-dir '" + source +
                          "/content/assets' --open-with ''";
    return tessary_test::RunHost(command, dir.File("events.jsonl"), dir.File("stderr.txt"));
  }
  // The page stack of each `dump /Canvas/Pages`, as page names.
  static std::vector<std::string> Stacks(const tessary_test::HostRun& run) {
    std::vector<std::string> out;
    for (auto& d : run.Of("dump")) {
      std::string names;
      for (auto& c : d["state"]["components"])
        for (auto& path : c["fields"].value("pageStack", nlohmann::json::array()))
          names += (names.empty() ? "" : " ") + path.get<std::string>().substr(8);
      out.push_back(names);
    }
    return out;
  }
  tessary_test::TempDir dir;
};

TEST_F(PagesSceneTest, ConsentOnceThenStraightToTheLoadingScreen) {
  auto first =
      Run("frames 30\n"
          "wait-for 1s /Canvas/Consent activeInHierarchy=true\n"
          "dump /Canvas/Pages\n"
          "tap /Canvas/Consent/AcceptButton\n"
          "wait-for 20s /Canvas/Loading/StartButton activeInHierarchy=true\n"
          "tap /Canvas/Loading/StartButton\n"
          "frames 40\n"
          "tap /Canvas/Main/AskButton\n"
          "frames 30\n"
          "dump /Canvas/Pages\n"
          "back\n"
          "frames 30\n"
          "back\n"
          "frames 30\n"
          "dump /Canvas/Pages\n"
          "wait-for 1s /Canvas/Main activeInHierarchy=true\n"
          "wait-for 1s /Canvas/Dialog activeInHierarchy=false\n");
  EXPECT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_EQ(first.Count("error"), 0u) << first.stderrText;
  EXPECT_EQ(Stacks(first),
            (std::vector<std::string>{"Main Loading Consent", "Main Dialog", "Main"}));

  auto second =
      Run("frames 30\n"
          "dump /Canvas/Pages\n"
          "wait-for 1s /Canvas/Loading activeInHierarchy=true\n"
          "wait-for 1s /Canvas/Consent activeInHierarchy=false\n");
  EXPECT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(Stacks(second), (std::vector<std::string>{"Main Loading"}));
}

}  // namespace
