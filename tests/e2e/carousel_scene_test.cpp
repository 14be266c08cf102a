// The example carousel scene headless: a swipe on a picture pages the carousel, a sideways drag
// that starts on a paragraph is handed to it, a vertical one scrolls the page; the pictures and
// the dots are checked on screenshots.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/pictures/image_file.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

// x, y in pixels from the bottom-left corner.
std::array<int, 3> At(const platform::Texture& png, int x, int y) {
  size_t i = (static_cast<size_t>(png.height - 1 - y) * png.width + x) * 4;
  return {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
}

constexpr std::array<int, 3> kPictures[] = {
    {0xE5, 0x39, 0x35}, {0x43, 0xA0, 0x47}, {0x1E, 0x88, 0xE5}};
constexpr std::array<int, 3> kWhite{0xFF, 0xFF, 0xFF};
// At half scale the carousel spans x 30..510, y 560..830; the dots sit at y 510.
constexpr int kPictureX = 400, kPictureY = 700;
constexpr int kDotX[] = {230, 270, 310};
constexpr int kDotY = 510;

TEST(CarouselSceneTest, SwipesPageTheCarouselAndVerticalDragsScrollThePage) {
  tessary_test::TempDir dir;
  std::string source = TESSARY_SOURCE_DIR;
  std::vector<std::string> shots{dir.File("start.png"), dir.File("swiped.png"),
                                 dir.File("handed.png")};
  std::string script = "frames 5\nscreenshot " + shots[0] +
                       "\n"
                       "drag /Canvas/Page/Content/Carousel -300 0\n"
                       "wait 1s\n"
                       "dump /Canvas/Page/Content/Carousel/Pictures\n"
                       "screenshot " +
                       shots[1] +
                       "\n"
                       "drag /Canvas/Page/Content/Paragraph0 -300 0\n"
                       "wait 1s\n"
                       "dump /Canvas/Page/Content/Carousel/Pictures\n"
                       "screenshot " +
                       shots[2] +
                       "\n"
                       "drag /Canvas/Page/Content/Paragraph1 0 300\n"
                       "wait 2s\n"
                       "dump /Canvas/Page/Content\n";
  auto run =
      tessary_test::RunHeadlessScript(source + "/content/scenes/carousel.json", script, dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(run.Of("error").empty()) << run.stderrText;

  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 3u);
  // Each picture is 960 units wide: page k rests at content x -960 k, exactly.
  EXPECT_EQ(dumps[0]["state"]["rect"]["anchoredPosition"], nlohmann::json({-960.0, 0.0}));
  EXPECT_EQ(dumps[1]["state"]["rect"]["anchoredPosition"], nlohmann::json({-1920.0, 0.0}));
  // The vertical drag scrolled the page (3200 units tall, 1920 shown) and left the carousel.
  float pageY = dumps[2]["state"]["rect"]["anchoredPosition"][1].get<float>();
  EXPECT_GT(pageY, 0);
  EXPECT_LE(pageY, 1280);

  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    auto png = platform::ImageFile::Load(shots[static_cast<size_t>(page)]);
    ASSERT_TRUE(png);
    EXPECT_EQ(At(*png, kPictureX, kPictureY), kPictures[page]);
    for (int dot = 0; dot < 3; ++dot) {
      if (dot == page)
        EXPECT_EQ(At(*png, kDotX[dot], kDotY), kWhite) << "the current dot";
      else
        EXPECT_NE(At(*png, kDotX[dot], kDotY), kWhite) << "dot " << dot;
    }
  }
}

}  // namespace
