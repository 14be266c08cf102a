// The host's --density: the simulated banner is 320 x 50 density-independent units, and a
// screen of another size is the 1080-pixel-wide phone scaled.
#include <gtest/gtest.h>

#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/host_run.h"

namespace {

TEST(ScreenDensityTest, TheBannerIs320By50UnitsOfTheScreensDensity) {
  struct Case {
    const char* flags;
    double pixelsPerUnit;
  };
  const Case cases[] = {
      {"", 2.625},                                    // the default phone
      {"--screen 540x960", 1.3125},                   // that phone at half size
      {"--screen 540x960 --density 2", 1},            // another density, scaled alike
      {"--screen 1920x1080 --density 2.625", 2.625},  // landscape: by the shorter side
  };
  for (const auto& c : cases) {
    tessary_test::TempDir dir;
    tessary_test::WriteFile(dir.File("script.txt"),
                            "wait-for 10s ad_event network=admob format=banner what=loaded\n"
                            "frames 2\ndump /SimulatedAds/AdmobBanner\n");
    std::string command = std::string(TESSARY_EXE) + " --headless " + c.flags + " --scene '" +
                          TESSARY_SOURCE_DIR + "/content/scenes/demo.json' --script '" +
                          dir.File("script.txt") + "' --events '" + dir.File("events.jsonl") +
                          "' --data-dir '" + dir.File("data") + "' --open-with ''";
    auto run = tessary_test::RunHost(command, dir.File("events.jsonl"), dir.File("stderr.txt"));
    ASSERT_EQ(run.exitCode, 0) << c.flags << run.stderrText;
    auto dumps = run.Of("dump");
    ASSERT_EQ(dumps.size(), 1u) << c.flags;
    auto rect = dumps[0]["state"]["worldRect"];
    EXPECT_NEAR(rect[2].get<double>(), 320 * c.pixelsPerUnit, 0.01) << c.flags;
    EXPECT_NEAR(rect[3].get<double>(), 50 * c.pixelsPerUnit, 0.01) << c.flags;
    EXPECT_NEAR(rect[1].get<double>(), 0, 0.01) << c.flags << ": at the bottom";
  }
}

}  // namespace
