// The example open-mod scene headless: the page fills its bar to 100 % from the packaged add-on,
// its open button hands the file over, and the back key returns to the home page. Each step is
// checked on a screenshot.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/pictures/image_file.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

// x, y in pixels from the bottom-left corner.
std::array<int, 3> At(const platform::Texture& png, int x, int y) {
  size_t i = (static_cast<size_t>(png.height - 1 - y) * png.width + x) * 4;
  return {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
}

constexpr std::array<int, 3> kGreen{0x43, 0xA0, 0x47};  // the bar and the home button
constexpr std::array<int, 3> kBlue{0x1E, 0x88, 0xE5};   // the open button
constexpr std::array<int, 3> kTrack{0x34, 0x49, 0x5E};  // the empty bar

TEST(OpenModSceneTest, BarFillsOpenButtonOpensBackReturnsHome) {
  tessary_test::TempDir dir;
  std::filesystem::create_directories(dir.File("game"));
  std::string source = TESSARY_SOURCE_DIR;
  std::string script =
      "wait 1s\n"
      "screenshot " +
      dir.File("home.png") +
      "\n"
      "tap /Canvas/Home/Get\n"
      "frames 1\n"
      "wait-for 10s http url~=tessary-demo.mcaddon state=Success\n"
      "wait 1s\n"
      "screenshot " +
      dir.File("loaded.png") +
      "\n"
      "tap /Canvas/Open/OpenMod\n"
      "frames 2\n"
      "back\n"
      "wait 1s\n"
      "screenshot " +
      dir.File("back.png") + "\n";
  tessary_test::WriteFile(dir.File("script.txt"), script);
  std::string command = std::string(TESSARY_EXE) + " --headless --clock manual --screen 540x960" +
                        " --scene " + source + "/content/scenes/open_mod.json --script " +
                        dir.File("script.txt") + " --events " + dir.File("events.jsonl") +
                        " --data-dir " + dir.File("data") + " --game-dir " + dir.File("game") +
                        " --assets-dir " + source + "/content/assets --open-with ''";
  auto run = tessary_test::RunHost(command, dir.File("events.jsonl"), dir.File("stderr.txt"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(run.Of("error").empty());
  ASSERT_EQ(run.Of("open_file").size(), 1u);
  EXPECT_EQ(run.Of("open_file")[0]["path"], dir.File("data/tessary-demo.mcaddon"));

  // The canvas is 1080 x 1920 at half scale: the bar's track spans x 70 to 470 around y 480.
  auto home = platform::ImageFile::Load(dir.File("home.png"));
  EXPECT_EQ(At(*home, 270, 480), kGreen) << "the home button";
  auto loaded = platform::ImageFile::Load(dir.File("loaded.png"));
  EXPECT_EQ(At(*loaded, 72, 470), kGreen) << "the bar full from its left end";
  EXPECT_EQ(At(*loaded, 380, 470), kGreen);
  EXPECT_NE(At(*loaded, 66, 470), kGreen) << "and no further";
  EXPECT_NE(At(*loaded, 66, 470), kTrack);
  EXPECT_EQ(At(*loaded, 120, 330), kBlue) << "the open button after the success";
  auto back = platform::ImageFile::Load(dir.File("back.png"));
  EXPECT_EQ(At(*back, 270, 480), kGreen) << "home again";
  EXPECT_NE(At(*back, 120, 330), kBlue);
}

}  // namespace
