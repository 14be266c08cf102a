// The example addon page scene headless, its add-on served by a real HTTP server: a sideways drag
// that starts on a paragraph pages the carousel and one on a picture pages it again; the side menu
// opens by a drag and the back key closes it, leaving the page, and its button and close entry
// open and close it; then the page's reward button offers the rewarded ad, the ad's reward opens
// the open-mod page whose bar fills to 100 %, the open button hands the file over, and the back
// key returns to the addon page. Each step is checked on a screenshot.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/pictures/image_file.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using Rgb = std::array<int, 3>;

// x, y in pixels from the bottom-left corner.
Rgb At(const platform::Texture& png, int x, int y) {
  size_t i = (static_cast<size_t>(png.height - 1 - y) * png.width + x) * 4;
  return {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
}

constexpr Rgb kGreen{0x43, 0xA0, 0x47};       // the reward button, the bar, the dialog's yes
constexpr Rgb kBlue{0x1E, 0x88, 0xE5};        // the open button
constexpr Rgb kPanel{0xEC, 0xEF, 0xF1};       // the dialog's panel
constexpr Rgb kScrollBack{0x0E, 0x16, 0x20};  // the pictures' scroll view
constexpr Rgb kPageBack{0x1E, 0x2A, 0x38};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};  // the current page's dot
constexpr Rgb kMenu{0xF5, 0xF7, 0xFA};

// The carousel's content position, the menu's state and the page stack of each dump, in order.
std::vector<std::string> Dumped(const tessary_test::HostRun& run) {
  std::vector<std::string> out;
  for (auto& d : run.Of("dump")) {
    const auto& state = d["state"];
    if (state["path"] == "/Canvas/Addon/Scroll/Content/Carousel/Pictures")
      out.push_back(state["rect"]["anchoredPosition"].dump());
    for (auto& c : state["components"]) {
      const auto& fields = c["fields"];
      if (fields.contains("State")) out.push_back(fields["State"].get<std::string>());
      if (fields.contains("pageStack")) out.push_back(fields["pageStack"].dump());
    }
  }
  return out;
}

TEST(AddonPageSceneTest, DragsPageTheCarouselMenuClosesByBackRewardLoadsAndBackReturns) {
  tessary_test::TempDir dir;
  std::filesystem::create_directories(dir.File("game"));
  std::string source = TESSARY_SOURCE_DIR;
  std::string addon = tessary_test::ReadFile(source + "/content/assets/tessary-demo.mcaddon");
  tessary_test::HttpTestServer server;
  server.Route("/tessary-demo.mcaddon", {.body = addon});

  // The scene's record, pointed at the server.
  nlohmann::json scene;
  std::ifstream(source + "/content/scenes/addon_page.json") >> scene;
  auto& record = scene["assets"]["objects"]["demoPack"]["fields"];
  record["IsLoadFromServer"] = true;
  record["ServerPathToMod"] = server.Url("/tessary-demo.mcaddon");
  tessary_test::WriteFile(dir.File("scene.json"), scene.dump());

  auto shot = [&dir](const char* name) { return "screenshot " + dir.File(name) + "\n"; };
  // The rewarded ad loads after the id document (real I/O): the first wait-for takes its record,
  // whenever it came.
  std::string script =
      "wait-for 20s ad_event network=admob format=rewarded what=loaded\n"
      "wait 1s\n"
      "tap /Canvas/Consent/AcceptButton\n"
      "wait 1s\n"
      "tap /Canvas/Home/Card\n"
      "wait 1s\n" +
      shot("page.png") +
      "drag /Canvas/Addon/Scroll/Content/Paragraph1 -300 0\n"
      "wait 1s\n" +
      shot("paged.png") +
      "dump /Canvas/Addon/Scroll/Content/Carousel/Pictures\n"
      "drag /Canvas/Addon/Scroll/Content/Carousel -300 0\n"
      "wait 1s\n"
      "dump /Canvas/Addon/Scroll/Content/Carousel/Pictures\n"
      "drag /Canvas/SideMenu/Grip 400 0\n"
      "wait 1s\n" +
      shot("menu.png") +
      "dump /Canvas/SideMenu\n"
      "back\n"
      "wait 1s\n" +
      shot("menu-closed.png") +
      "dump /Canvas/SideMenu\n"
      "dump /Canvas/Pages\n"
      "tap /Canvas/Addon/TopBar/MenuButton\n"
      "wait 1s\n"
      "dump /Canvas/SideMenu\n"
      "tap /Canvas/SideMenu/CloseMenu\n"
      "wait 1s\n"
      "dump /Canvas/SideMenu\n"
      "tap /Canvas/Addon/Reward\n"
      "wait 1s\n" +
      shot("dialog.png") +
      "tap /Canvas/Dialog/Panel/Yes\n"
      "wait-for 10s ad_call network=admob format=rewarded what=show\n"
      "wait 1s\n" +
      shot("ad.png") +
      "ad admob rewarded reward\n"
      "ad admob rewarded close\n"
      "frames 1\n"
      "wait-for 10s http url~=localhost state=Success\n"
      "wait 1s\n" +
      shot("loaded.png") +
      "tap /Canvas/Open/OpenMod\n"
      "wait-for 5s open_file\n"
      "back\n"
      "wait 1s\n" +
      shot("back.png");
  // Seed 1: the page's draw offers the rewarded dialog.
  auto run = tessary_test::RunHeadlessScript(dir.File("scene.json"), script, dir.Path(),
                                             "--seed 1 --game-dir '" + dir.File("game") +
                                                 "' --assets-dir '" + source +
                                                 "/content/assets' --open-with ''");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(run.Of("error").empty());

  std::vector<std::string> rewarded;
  for (auto& e : run.Of("ad_event"))
    if (e["network"] == "admob" && e["format"] == "rewarded" && e["what"] != "loaded")
      rewarded.push_back(e["what"].get<std::string>());
  EXPECT_EQ(rewarded, (std::vector<std::string>{"opened", "rewarded", "closed"}));
  EXPECT_EQ(server.RequestCount("/tessary-demo.mcaddon"), 1);
  ASSERT_EQ(run.Of("open_file").size(), 1u);
  EXPECT_EQ(run.Of("open_file")[0]["path"], dir.File("data/tessary-demo.mcaddon"));
  EXPECT_EQ(tessary_test::ReadFile(dir.File("data/tessary-demo.mcaddon")), addon);
  // Each picture is 1000 units wide: page k rests at content x -1000 k, exactly. The back key
  // closed the menu and left the addon page on the stack; the menu button opens it too, and its
  // close entry closes it.
  EXPECT_EQ(Dumped(run),
            (std::vector<std::string>{"[-1000.0,0.0]", "[-2000.0,0.0]", "Open", "Close",
                                      R"(["/Canvas/Home","/Canvas/Addon"])", "Open", "Close"}));

  // The canvas is 1080 x 1920 at half scale. The first picture spans x 45 to 495 inside the
  // carousel (x 20 to 520) around y 700, the second (narrower) x 157 to 381; the dots sit at
  // x 230, 270, 310 on y 550; the reward button around y 110.
  auto dotsOf = [](const platform::Texture& png) {
    std::vector<bool> current;
    for (int x : {230, 270, 310}) current.push_back(At(png, x, 550) == kWhite);
    return current;
  };
  auto page = platform::ImageFile::Load(dir.File("page.png"));
  EXPECT_EQ(At(*page, 270, 110), kGreen) << "the reward button";
  EXPECT_EQ(At(*page, 30, 700), kScrollBack);
  EXPECT_NE(At(*page, 50, 700), kScrollBack) << "the first picture from its left end";
  EXPECT_NE(At(*page, 50, 700), kPageBack);
  EXPECT_EQ(dotsOf(*page), (std::vector<bool>{true, false, false}));
  auto paged = platform::ImageFile::Load(dir.File("paged.png"));
  EXPECT_EQ(At(*paged, 50, 700), kScrollBack) << "the second picture, narrower";
  EXPECT_NE(At(*paged, 270, 700), kScrollBack);
  EXPECT_EQ(dotsOf(*paged), (std::vector<bool>{false, true, false})) << "the dots follow";
  // The open menu covers x 0 to 380 over the dimmed, blurred page.
  auto menu = platform::ImageFile::Load(dir.File("menu.png"));
  EXPECT_EQ(At(*menu, 190, 300), kMenu);
  auto dimmed = At(*menu, 500, 110);
  for (int c = 0; c < 3; ++c) EXPECT_LT(dimmed[c], kGreen[c] * 3 / 4) << "the page dimmed";
  auto closed = platform::ImageFile::Load(dir.File("menu-closed.png"));
  EXPECT_NE(At(*closed, 190, 300), kMenu) << "the menu gone";
  EXPECT_EQ(At(*closed, 270, 110), kGreen) << "the addon page still there";
  EXPECT_EQ(dotsOf(*closed), (std::vector<bool>{false, false, true}));
  auto dialog = platform::ImageFile::Load(dir.File("dialog.png"));
  EXPECT_EQ(At(*dialog, 270, 460), kPanel) << "the rewarded ad is offered first";
  EXPECT_EQ(At(*dialog, 160, 390), kGreen) << "its yes";
  auto ad = platform::ImageFile::Load(dir.File("ad.png"));
  EXPECT_EQ(At(*ad, 270, 700), At(*ad, 10, 10)) << "the ad covers the picture";
  EXPECT_NE(At(*ad, 270, 110), kGreen) << "and the page's button";
  // The bar's track spans x 70 to 470 around y 480.
  auto loaded = platform::ImageFile::Load(dir.File("loaded.png"));
  EXPECT_EQ(At(*loaded, 72, 470), kGreen) << "the bar full from its left end";
  EXPECT_EQ(At(*loaded, 380, 470), kGreen);
  EXPECT_NE(At(*loaded, 66, 470), kGreen) << "and no further";
  EXPECT_EQ(At(*loaded, 120, 330), kBlue) << "the open button after the success";
  auto back = platform::ImageFile::Load(dir.File("back.png"));
  EXPECT_EQ(At(*back, 270, 110), kGreen) << "the addon page again";
  EXPECT_NE(At(*back, 50, 700), kScrollBack);
  EXPECT_NE(At(*back, 120, 330), kBlue);
}

}  // namespace
