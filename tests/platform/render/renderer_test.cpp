// Frames drawn offscreen by the software renderer, checked by pixel facts. The screen is 200 x 100
// pixels and the canvas's reference resolution the same, so one UI unit is one pixel.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/scene_loader.h"
#include "platform/render/image_file.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/scene_builders.h"

namespace {

using nlohmann::json;

constexpr int kWidth = 200;
constexpr int kHeight = 100;

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

using tessary_test::Box;
using tessary_test::Solid;

class RendererTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    platform::Screen::SetSize(kWidth, kHeight);
    platform::SceneLoader::SetAssetRoot(assets);
    target = std::make_unique<platform::OffscreenTarget>(kWidth, kHeight);
    renderer = std::make_unique<platform::Renderer>(*target);
  }
  void TearDown() override {
    renderer.reset();
    target.reset();
    AppFixture::TearDown();
  }

  void Load(json children, json assetTables = json::object()) {
    json scene = {
        {"format", 1},
        {"canvas", {{"referenceResolution", {kWidth, kHeight}}}},
        {"objects",
         {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
    if (!assetTables.empty()) scene["assets"] = assetTables;
    platform::SceneLoader::LoadJson(scene, "test scene", runtime->GetScene());
  }

  bool Render() { return renderer->RenderFrame(runtime->GetScene()); }

  // x, y in screen pixels from the bottom-left corner.
  Pixel At(int x, int y) {
    if (frame.width == 0) frame = target->Capture();
    size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
  }
  void Recapture() { frame = target->Capture(); }

  platform::ScreenObject* Find(const std::string& path) { return runtime->GetScene().Find(path); }

  std::unique_ptr<platform::OffscreenTarget> target;
  std::unique_ptr<platform::Renderer> renderer;
  platform::Texture frame;
};

const Pixel kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kWhite{255, 255, 255};

TEST_F(RendererTest, AHalfFilledBarCoversHalfItsWidth) {
  Load({Box("Bar", 20, 40, 100, 20, {Solid("#FF0000", {{"fillAmount", 0.5}})})});
  ASSERT_TRUE(Render());
  for (int x = 20; x < 70; ++x) EXPECT_EQ(At(x, 50), kRed) << "x " << x;
  for (int x = 70; x < 120; ++x) EXPECT_EQ(At(x, 50), kBlack) << "x " << x;
  EXPECT_EQ(At(19, 50), kBlack);
  EXPECT_EQ(At(40, 39), kBlack);
  EXPECT_EQ(At(40, 59), kRed);
  EXPECT_EQ(At(40, 60), kBlack);
}

TEST_F(RendererTest, GroupAlphaBlendsTheSubtreeAndMultipliesDownTheTree) {
  Load({Box("Back", 0, 0, 200, 100, {Solid("#0000FF")}),
        Box("Page", 0, 0, 100, 100, {{{"type", "CanvasGroup"}, {"fields", {{"alpha", 0.5}}}}},
            {Box("Panel", 0, 0, 100, 100, {Solid("#FF0000")}),
             Box("Inner", 0, 0, 50, 50, {{{"type", "CanvasGroup"}, {"fields", {{"alpha", 0.5}}}}},
                 {Box("Dot", 0, 0, 50, 50, {Solid("#FFFFFF")})})})});
  ASSERT_TRUE(Render());
  // Red at half over blue.
  Pixel page = At(75, 75);
  EXPECT_NEAR(page.r, 128, 2);
  EXPECT_EQ(page.g, 0);
  EXPECT_NEAR(page.b, 127, 2);
  // White at a quarter over that.
  Pixel dot = At(25, 25);
  EXPECT_NEAR(dot.r, 128 + (255 - 128) / 4, 3);
  EXPECT_NEAR(dot.g, 64, 3);
  EXPECT_NEAR(dot.b, 127 + (255 - 127) / 4, 3);
  EXPECT_EQ(At(150, 50), kBlue) << "outside the page";
}

TEST_F(RendererTest, LaterSiblingsAndChildrenDrawOverEarlierOnes) {
  Load({Box("First", 0, 0, 120, 100, {Solid("#FF0000")},
            {Box("Child", 10, 10, 20, 20, {Solid("#00FF00")})}),
        Box("Second", 100, 0, 100, 100, {Solid("#0000FF")}),
        Box("Hidden", 0, 0, 200, 100, {Solid("#FFFFFF")})});
  Find("/Canvas/Hidden")->SetActive(false);
  ASSERT_TRUE(Render());
  EXPECT_EQ(At(50, 50), kRed);
  EXPECT_EQ(At(15, 15), kGreen);
  EXPECT_EQ(At(110, 50), kBlue) << "the later sibling covers the overlap";
}

TEST_F(RendererTest, ScrollContentIsClippedToTheViewport) {
  json content = Box("Content", -50, -50, 300, 300, {Solid("#FFFF00")});
  Load({Box(
      "View", 50, 25, 100, 50,
      {{{"type", "ScrollRect"},
        {"fields",
         {{"content", "/Canvas/View/Viewport/Content"}, {"viewport", "/Canvas/View/Viewport"}}}}},
      {Box("Viewport", 0, 0, 100, 50, json::array(), {content})})});
  ASSERT_TRUE(Render());
  EXPECT_EQ(At(60, 50), (Pixel{255, 255, 0}));
  EXPECT_EQ(At(149, 74), (Pixel{255, 255, 0}));
  EXPECT_EQ(At(49, 50), kBlack);
  EXPECT_EQ(At(150, 50), kBlack);
  EXPECT_EQ(At(100, 24), kBlack);
  EXPECT_EQ(At(100, 75), kBlack);
}

TEST_F(RendererTest, AStillFrameDrawsNothingAndAnyChangeDrawsAgain) {
  Load({Box("A", 0, 0, 100, 100, {Solid("#FF0000")}),
        Box("Label", 100, 0, 100, 100, {{{"type", "Text"}, {"fields", {{"text", "hi"}}}}})});
  EXPECT_TRUE(Render());
  EXPECT_FALSE(Render());
  EXPECT_FALSE(Render());
  auto* image = Find("/Canvas/A")->GetComponent<platform::Image>();
  image->color = platform::Color{0, 1, 0, 1};  // a plain write, not through a setter
  EXPECT_TRUE(Render());
  EXPECT_FALSE(Render());
  Find("/Canvas/Label")->GetComponent<platform::Text>()->SetText("ho");
  EXPECT_TRUE(Render());
  Find("/Canvas/A")->Rect().anchoredPosition.x = 5;
  EXPECT_TRUE(Render());
  Find("/Canvas/A")->SetActive(false);
  EXPECT_TRUE(Render());
  EXPECT_FALSE(Render());
  renderer->Invalidate();
  EXPECT_TRUE(Render());
  EXPECT_EQ(renderer->FramesDrawn(), 6);
  EXPECT_EQ(renderer->FramesSkipped(), 4);
}

TEST_F(RendererTest, TextIsDrawnInsideItsRectangleInItsColour) {
  Load({Box("Label", 10, 10, 180, 80,
            {{{"type", "Text"},
              {"fields",
               {{"text", "Hello"},
                {"fontSize", 40},
                {"color", "#00FF00"},
                {"alignment", "MiddleCenter"}}}}})});
  ASSERT_TRUE(Render());
  int lit = 0, left = 200, right = 0, bottom = 100, top = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pixel p = At(x, y);
      if (p == kBlack) continue;
      EXPECT_EQ(p.r, 0);
      EXPECT_EQ(p.b, 0);
      ++lit;
      left = std::min(left, x), right = std::max(right, x);
      bottom = std::min(bottom, y), top = std::max(top, y);
    }
  EXPECT_GT(lit, 200) << "glyphs were drawn";
  // Centred both ways in the rectangle (10..190, 10..90), within a few pixels of glyph bearing.
  EXPECT_NEAR((left + right) / 2.0, 100, 6);
  EXPECT_NEAR((bottom + top) / 2.0, 50, 8);
  EXPECT_GT(left, 10);
  EXPECT_LT(right, 190);
}

TEST_F(RendererTest, ABlurMaterialSoftensWhatLiesBehindAndStrengthZeroLeavesItSharp) {
  auto scene = [](float size) {
    return json::array(
        {Box("Black", 0, 0, 100, 100, {Solid("#000000")}),
         Box("White", 100, 0, 100, 100, {Solid("#FFFFFF")}),
         Box("Frost", 50, 0, 100, 100, {Solid("#FFFFFF", {{"material", {{"_Size", size}}}})})});
  };
  Load(scene(0));
  ASSERT_TRUE(Render());
  EXPECT_EQ(At(99, 50), kBlack) << "a strength of 0 shows the backdrop as it is";
  EXPECT_EQ(At(100, 50), kWhite);

  auto* frost = Find("/Canvas/Frost")->GetComponent<platform::Image>();
  frost->material->SetFloat("_Size", 3);
  ASSERT_TRUE(Render());
  Recapture();
  int before = At(97, 50).r, after = At(102, 50).r;
  EXPECT_GT(before, 0);
  EXPECT_LT(after, 255);
  for (int x = 80; x < 120; ++x) EXPECT_GE(At(x, 50).r + 1, At(x - 1, 50).r) << "a ramp at x " << x;
  EXPECT_EQ(At(20, 50), kBlack) << "outside the frosted image nothing changes";
  EXPECT_EQ(At(180, 50), kWhite);
  EXPECT_EQ(At(51, 50), kBlack) << "far from the edge inside the image, still black";

  // A tint darkens the frosted pane.
  frost->color = platform::Color{0.5f, 0.5f, 0.5f, 1};
  ASSERT_TRUE(Render());
  Recapture();
  EXPECT_NEAR(At(148, 50).r, 128, 2);
  EXPECT_EQ(At(152, 50), kWhite);
}

TEST_F(RendererTest, SpritesComeFromTheirTextureRegionTheRightWayUp) {
  // 4 x 2 picture: the top row red, the bottom row blue.
  platform::Texture picture{4, 2, {}, "test"};
  for (int i = 0; i < 4; ++i) picture.rgba.insert(picture.rgba.end(), {255, 0, 0, 255});
  for (int i = 0; i < 4; ++i) picture.rgba.insert(picture.rgba.end(), {0, 0, 255, 255});
  std::filesystem::create_directories(assets + "/images");
  platform::ImageFile::SavePng(picture, assets + "/images/rows.png");
  Load({Box("Whole", 0, 0, 100, 100, {{{"type", "Image"}, {"fields", {{"sprite", "$whole"}}}}}),
        Box("Bottom", 100, 0, 100, 100,
            {{{"type", "Image"}, {"fields", {{"sprite", "$bottom"}, {"color", "#FFFFFF80"}}}}})},
       {{"sprites",
         {{"whole", {{"file", "images/rows.png"}}},
          {"bottom", {{"file", "images/rows.png"}, {"rect", {0, 0, 4, 1}}, {"pivot", {0, 0}}}}}}});
  ASSERT_TRUE(Render());
  EXPECT_EQ(At(50, 90), kRed);
  EXPECT_EQ(At(50, 10), kBlue);
  Pixel bottom = At(150, 90);
  EXPECT_EQ(bottom.r, 0);
  EXPECT_NEAR(bottom.b, 128, 2) << "the bottom row, at half opacity";
}

TEST_F(RendererTest, AScreenshotHoldsTheLastDrawnFrame) {
  Load({Box("Bar", 0, 0, 100, 50, {Solid("#00FF00")})});
  ASSERT_TRUE(Render());
  ASSERT_FALSE(Render());
  std::string file = data.File("shot.png");
  renderer->SaveScreenshot(file);
  auto png = platform::ImageFile::Load(file);
  ASSERT_EQ(png->width, kWidth);
  ASSERT_EQ(png->height, kHeight);
  EXPECT_EQ(png->rgba, target->Capture().rgba);
  ASSERT_EQ(Events("screenshot").size(), 1u);
  EXPECT_EQ(Events("screenshot")[0]["file"], file);
  EXPECT_THROW(renderer->SaveScreenshot(data.File("no/such/folder/shot.png")), platform::IOError);
}

TEST_F(RendererTest, OnDemandDrawsOnlyTheFramesThatAScreenshotAsksFor) {
  Load({Box("Bar", 0, 0, 100, 50, {Solid("#FF0000")})});
  renderer->SetOnDemand(true);
  renderer->Attach(*runtime);
  Frames(3);
  EXPECT_EQ(renderer->FramesDrawn(), 0);
  // A change between screenshots is still in the next one.
  Find("/Canvas/Bar")->GetComponent<platform::Image>()->color = platform::Color{0, 0, 1, 1};
  Frames(2);
  renderer->RequestScreenshot(data.File("shot.png"));
  Frames(1);
  EXPECT_EQ(renderer->FramesDrawn(), 1);
  auto png = platform::ImageFile::Load(data.File("shot.png"));
  EXPECT_EQ(png->rgba[static_cast<size_t>(99 * kWidth) * 4 + 2], 255) << "blue at the bottom-left";
  Frames(2);
  EXPECT_EQ(renderer->FramesDrawn(), 1);
}

TEST_F(RendererTest, ABadPictureOrFontFileNamesTheSceneThePointerAndTheFile) {
  tessary_test::WriteFile(assets + "/broken.png", "not a picture");
  tessary_test::WriteFile(assets + "/broken.ttf", "not a font");
  platform::Texture tiny{2, 2, std::vector<uint8_t>(16, 255), "tiny"};
  platform::ImageFile::SavePng(tiny, assets + "/tiny.png");
  struct Case {
    json tables;
    std::string pointer, mentions;
  } cases[] = {
      {{{"sprites", {{"logo", {{"file", "missing.png"}}}}}},
       "/assets/sprites/logo/file",
       "missing.png"},
      {{{"sprites", {{"logo", {{"file", "broken.png"}}}}}},
       "/assets/sprites/logo/file",
       "broken.png"},
      {{{"sprites", {{"logo", {{"file", "tiny.png"}, {"rect", {1, 1, 2, 2}}}}}}},
       "/assets/sprites/logo/rect",
       "2 x 2"},
      {{{"sprites", {{"logo", {{"file", "tiny.png"}, {"scale", 2}}}}}},
       "/assets/sprites/logo/scale",
       "file"},
      {{{"sprites", {{"logo", {{"path", "tiny.png"}}}}}}, "/assets/sprites/logo/path", "file"},
      {{{"fonts", {{"title", {{"file", "broken.ttf"}}}}}},
       "/assets/fonts/title/file",
       "broken.ttf"},
      {{{"fonts", {{"title", {{"file", 3}}}}}},
       "/assets/fonts/title/file",
       "relative to the assets"},
  };
  for (const auto& c : cases) {
    platform::Scene scene;
    json document = {{"format", 1}, {"assets", c.tables}, {"objects", json::array()}};
    try {
      platform::SceneLoader::LoadJson(document, "bad.json", scene);
      ADD_FAILURE() << c.tables.dump() << " loaded";
    } catch (const platform::SceneError& e) {
      EXPECT_EQ(e.File(), "bad.json");
      EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
      EXPECT_NE(e.Expected().find(c.mentions), std::string::npos) << e.what();
    }
  }
}

}  // namespace
