// The example services scene in the host: rate-us reviews once, then opens the store page, also
// in a second run on the same data folder; the link button opens its link; analytics starts;
// every tap sets off a particle effect.
#include <gtest/gtest.h>

#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::WriteFile;

const char* kStorePage = "https://store.invalid/store/apps/details?id=com.velthorn.tessary";

class ServicesSceneTest : public ::testing::Test {
 protected:
  tessary_test::HostRun Run(const std::string& script, const std::string& flags) {
    WriteFile(dir.File("script.txt"), script);
    std::string source = TESSARY_SOURCE_DIR;
    std::string command = std::string(TESSARY_EXE) + " --headless --clock manual --scene '" +
                          source + "/content/scenes/services.json' --script '" +
                          dir.File("script.txt") + "' --events '" + dir.File("events.jsonl") +
                          "' --data-dir '" + dir.File("data") + "' --open-url-with '' " + flags;
    return tessary_test::RunHost(command, dir.File("events.jsonl"), dir.File("stderr.txt"));
  }
  static std::vector<std::string> Field(const tessary_test::HostRun& run, const char* event,
                                        const char* field) {
    std::vector<std::string> out;
    for (auto& e : run.events)
      if (e["event"] == event) out.push_back(e[field].dump());
    return out;
  }
  tessary_test::TempDir dir;
};

TEST_F(ServicesSceneTest, RateUsOnceThenTheStorePageAcrossRuns) {
  auto first =
      Run("frames 2\ntap /Canvas/RateUs\nwait-for 5s review what=launch\nframes 5\n"
          "tap /Canvas/Website\nframes 2\nquit\n",
          "--review-latency 0.05");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_EQ(Field(first, "review", "what"),
            (std::vector<std::string>{"\"request\"", "\"launch\""}));
  EXPECT_EQ(Field(first, "prefs_set", "key"), std::vector<std::string>{"\"UserRatedUs\""});
  EXPECT_EQ(Field(first, "open_url", "url"),
            std::vector<std::string>{"\"https://tessary.invalid/\""});
  // Each tap sets off one pooled effect.
  std::vector<std::string> plays;
  for (auto& e : first.Of("particle"))
    if (e["what"] == "play") plays.push_back(e["object"].get<std::string>());
  EXPECT_EQ(plays.size(), 2u);
  EXPECT_EQ(first.Count("log"), 0u) << first.stderrText;
  EXPECT_EQ(Field(first, "analytics", "what"),
            (std::vector<std::string>{"\"check\"", "\"collection\""}));

  auto second = Run("frames 2\ntap /Canvas/RateUs\nframes 2\nquit\n", "--analytics Missing");
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_TRUE(Field(second, "review", "what").empty());
  EXPECT_EQ(Field(second, "open_url", "url"),
            std::vector<std::string>{std::string("\"") + kStorePage + "\""});
  EXPECT_EQ(Field(second, "crash_report", "condition"), std::vector<std::string>{"\"Missing\""});
}

}  // namespace
