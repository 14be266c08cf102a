// The example side-menu scene headless: over the second page, a drag on the grip opens the menu
// over a dimmed, blurred page; the back key closes the menu and leaves the page, and a second
// back key pops the page. Each step is checked on a screenshot.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/pictures/image_file.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

// x, y in pixels from the bottom-left corner.
std::array<int, 3> At(const platform::Texture& png, int x, int y) {
  size_t i = (static_cast<size_t>(png.height - 1 - y) * png.width + x) * 4;
  return {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
}

constexpr std::array<int, 3> kPanel{0xF5, 0xF7, 0xFA};   // the menu
constexpr std::array<int, 3> kSecond{0x2E, 0x3B, 0x4E};  // the second page
constexpr std::array<int, 3> kRed{0xE5, 0x39, 0x35};     // its card, x 410 to 520, y 150 to 250

// The menu state and the page stack of each dump, in order.
std::vector<std::string> Dumped(const tessary_test::HostRun& run) {
  std::vector<std::string> out;
  for (auto& d : run.Of("dump"))
    for (auto& c : d["state"]["components"]) {
      const auto& fields = c["fields"];
      if (fields.contains("State")) out.push_back(fields["State"].get<std::string>());
      if (fields.contains("pageStack")) out.push_back(fields["pageStack"].dump());
    }
  return out;
}

TEST(SideMenuSceneTest, DragOpensOverABlurredPageBackClosesItThenPopsThePage) {
  tessary_test::TempDir dir;
  std::string source = TESSARY_SOURCE_DIR;
  auto shot = [&dir](const char* name) { return "screenshot " + dir.File(name) + "\n"; };
  std::string script =
      "wait 1s\n"
      "tap /Canvas/Home/NextButton\n"
      "wait 1s\n" +
      shot("page.png") +
      "drag /Canvas/SideMenu/Grip 400 0\n"
      "wait 1s\n" +
      shot("open.png") +
      "dump /Canvas/SideMenu\n"
      "back\n"
      "wait 1s\n" +
      shot("closed.png") +
      "dump /Canvas/SideMenu\n"
      "dump /Canvas/Pages\n"
      "back\n"
      "wait 1s\n"
      "dump /Canvas/Pages\n";
  auto run =
      tessary_test::RunHeadlessScript(source + "/content/scenes/side_menu.json", script, dir.Path(),
                                      "--assets-dir '" + source + "/content/assets'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(run.Of("error").empty());
  EXPECT_EQ(Dumped(run),
            (std::vector<std::string>{"Open", "Close", R"(["/Canvas/Home","/Canvas/Second"])",
                                      R"(["/Canvas/Home"])"}));

  // The canvas is 1080 x 1920 at half scale: the open menu covers x 0 to 380.
  auto page = platform::ImageFile::Load(dir.File("page.png"));
  EXPECT_EQ(At(*page, 470, 600), kSecond);
  EXPECT_EQ(At(*page, 404, 200), kSecond) << "just left of the card";
  auto open = platform::ImageFile::Load(dir.File("open.png"));
  EXPECT_EQ(At(*open, 190, 60), kPanel) << "the menu, all the way out";
  auto dimmed = At(*open, 470, 600);
  for (int c = 0; c < 3; ++c) EXPECT_LT(dimmed[c], kSecond[c] * 3 / 4) << "the page dimmed";
  auto edge = At(*open, 404, 200);
  EXPECT_GT(edge[0], edge[1] + 4) << "the card's red blurred over its edge";
  auto closed = platform::ImageFile::Load(dir.File("closed.png"));
  EXPECT_EQ(At(*closed, 190, 60), kSecond) << "the menu gone";
  EXPECT_EQ(At(*closed, 470, 600), kSecond) << "sharp and bright again";
  EXPECT_EQ(At(*closed, 404, 200), kSecond);
  EXPECT_EQ(At(*closed, 460, 200), kRed);
}

}  // namespace
