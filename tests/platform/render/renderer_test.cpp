// Frames drawn offscreen by the software renderer, checked by pixel facts. The screen is 200 x 100
// pixels and the canvas's reference resolution the same, so one UI unit is one pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/particles/particle_effect.h"
#include "platform/pictures/image_file.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/scene_builders.h"

namespace {

using nlohmann::json;

// The screen, the offscreen target and the canvas's reference resolution take their size from
// these two constants, and At computes byte offsets from them. Expected coordinates in the tests
// are plain literals such as 70, 149 or 190, so a new size here means working those out again.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// Alpha is left out, so equality compares colour alone. The channels are ints, which lets the
// expected values be computed with ordinary arithmetic such as pressed / 2.
struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

// gtest finds this operator by argument-dependent lookup and uses it to print both sides of a
// failed EXPECT_EQ. The tests also stream pixels into their own messages.
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

using tessary_test::Box;
using tessary_test::Solid;

// A test calls Load to fill the runtime's scene, Render to draw it into the target, and At to read
// pixels back. At works on a captured copy, so a test that draws again and wants the new pixels
// has to call Recapture in between.
class RendererTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // The size is set through a static call, and the table of setters further down ends by
    // changing it to 200 x 90. Setting it here gives each test the full 200 x 100 whatever ran
    // before.
    platform::Screen::SetSize(kWidth, kHeight);
    platform::SceneLoader::SetAssetRoot(assets);
    // The renderer is constructed on a reference to the target, so the target has to exist first.
    // TearDown releases them in the opposite order for the same reason.
    target = std::make_unique<platform::OffscreenTarget>(kWidth, kHeight);
    renderer = std::make_unique<platform::Renderer>(*target);
  }
  void TearDown() override {
    renderer.reset();
    target.reset();
    AppFixture::TearDown();
  }

  // Wraps the children in a single root object named Canvas, which is why the paths given to Find
  // begin with /Canvas. The asset tables become the scene's "assets" section, left out when empty.
  // Nothing is drawn yet.
  void Load(json children, json assetTables = json::object()) {
    // nlohmann::json reads a brace list as an object when each of its elements is a two-element
    // list starting with a string, and as an array otherwise. So {kWidth, kHeight} is an array,
    // and the extra braces around the Canvas object make "objects" an array of one.
    json scene = {
        {"format", 1},
        {"canvas", {{"referenceResolution", {kWidth, kHeight}}}},
        {"objects",
         {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
    if (!assetTables.empty()) scene["assets"] = assetTables;
    platform::SceneLoader::LoadJson(scene, "test scene", runtime->GetScene());
  }

  // True when a frame was drawn, false when the renderer skipped it because nothing had changed.
  // It does not touch the captured copy that At reads.
  bool Render() { return renderer->RenderFrame(runtime->GetScene()); }

  // x, y in screen pixels from the bottom-left corner.
  Pixel At(int x, int y) {
    // The first read captures the target and later reads reuse that copy, so loops over thousands
    // of pixels cost one capture. The price is that pixels drawn afterwards stay invisible here
    // until Recapture.
    if (frame.width == 0) frame = target->Capture();
    // Captured rows run from the top down while y counts from the bottom, hence the flip. For (25,
    // 75) the row is 100 - 1 - 75 = 24 and the offset (24 * 200 + 25) * 4 = 19300. The caller must
    // keep x and y on the screen, as there is no range check.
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
  // The box spans x 20 to 120 and y 40 to 60. Half of its 100 units is 50, so the fill ends at x
  // 70. The upper bounds are exclusive: column 69 and row 59 are the last red ones, column 70 and
  // row 60 the first black ones.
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
  // Page's 0.5 times Inner's 0.5 gives the white dot an alpha of 0.25. Green rises from 0 to 255 /
  // 4, about 64, and red from 128 to 128 + 31 = 159. If Inner's alpha replaced Page's instead of
  // multiplying with it, green would come out near 128.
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
  // Hidden is the last sibling, white and as large as the screen. If an inactive object were still
  // drawn, the three pixels checked below would all be white.
  Find("/Canvas/Hidden")->SetActive(false);
  ASSERT_TRUE(Render());
  EXPECT_EQ(At(50, 50), kRed);
  EXPECT_EQ(At(15, 15), kGreen);
  EXPECT_EQ(At(110, 50), kBlue) << "the later sibling covers the overlap";
}

TEST_F(RendererTest, ScrollContentIsClippedToTheViewport) {
  // Placed at -50, -50 in a viewport that starts at (50, 25), the content as written spans x 0 to
  // 300 and y -25 to 275, which is more than the screen. Black pixels outside x 50 to 149 and y 25
  // to 74 can therefore come from the clip alone.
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
  // The colour is changed through the component, with no call to the renderer. The change itself
  // has to be noticed, and the frame after the redraw has to be still again.
  image->SetColor(platform::Color{0, 1, 0, 1});
  EXPECT_TRUE(Render());
  EXPECT_FALSE(Render());
  Find("/Canvas/Label")->GetComponent<platform::Text>()->SetText("ho");
  EXPECT_TRUE(Render());
  Find("/Canvas/A")->SetAnchoredPosition({5, 0});
  EXPECT_TRUE(Render());
  Find("/Canvas/A")->SetActive(false);
  EXPECT_TRUE(Render());
  EXPECT_FALSE(Render());
  // Nothing in the scene has changed since the skipped frame just before, so the draw that follows
  // comes from this call alone.
  renderer->Invalidate();
  EXPECT_TRUE(Render());
  // Of the ten Render calls above, six returned true and four false. The last count equals the
  // skipped one, so each skipped frame was recognised before the scene was walked.
  EXPECT_EQ(renderer->FramesDrawn(), 6);
  EXPECT_EQ(renderer->FramesSkipped(), 4);
  EXPECT_EQ(renderer->FramesUnlisted(), 4) << "still frames do not even list the scene";
}

// Every setter of something drawn must move a version, or the renderer skips the frame and the
// screen goes stale. Each case changes one property to a value that shows differently.
TEST_F(RendererTest, EverySetterOfADrawnPropertyDrawsTheNextFrame) {
  platform::Texture pixels{2, 2, std::vector<uint8_t>(16, 255), "white"};
  std::filesystem::create_directories(assets + "/images");
  platform::ImageFile::SavePng(pixels, assets + "/images/white.png");
  json frost = Solid("#FFFFFF", {{"material", {{"_Size", 1}}}});
  json group = {{"type", "CanvasGroup"}, {"fields", {{"alpha", 0.5}}}};
  json label = {{"type", "Text"},
                {"fields", {{"text", "a few words here"}, {"fontSize", 20}, {"color", "#FFFFFF"}}}};
  json particles = {{"type", "ParticleEffect"},
                    {"fields", {{"playOnAwake", false}, {"count", 4}, {"lifetime", 100}}}};
  Load({Box("Back", 0, 0, 200, 100, {Solid("#000080")}),
        Box("Page", 0, 0, 200, 100, {group},
            {Box("Inner", 0, 0, 100, 100, {group},
                 {Box("A", 10, 10, 50, 50, {Solid("#FF0000")}),
                  Box("B", 60, 10, 30, 30, {Solid("#00FF00")})}),
             Box("Label", 100, 0, 100, 100, {label}), Box("Frost", 120, 50, 60, 40, {frost}),
             Box("Sparks", 150, 20, 10, 10, {particles})})},
       {{"sprites", {{"white", {{"file", "images/white.png"}}}}}});
  auto* scene = &runtime->GetScene();
  // These helpers look the object up by path at the moment a case runs, not when the table is
  // built. A case that moves an object therefore breaks the old path for later ones: once B has
  // been given Page as its parent, /Canvas/Page/Inner/B no longer leads to it.
  auto image = [&] { return Find("/Canvas/Page/Inner/A")->GetComponent<platform::Image>(); };
  auto text = [&] { return Find("/Canvas/Page/Label")->GetComponent<platform::Text>(); };
  auto groupOf = [&](const char* path) {
    return Find(path)->GetComponent<platform::CanvasGroup>();
  };
  auto a = [&] { return Find("/Canvas/Page/Inner/A"); };
  auto white = static_cast<platform::Sprite*>(scene->FindAsset("sprites", "white"));
  // The sprite cases below depend on this pointer. The runtime-sprite case reads white->texture
  // and white->rect, so a null here has to stop the test before the table runs.
  ASSERT_NE(white, nullptr);
  // The toggle, its graphic and the scroll rect are added from code after the load. This happens
  // before the loop, so its first Render takes them in and they do not count as the change made by
  // the first case.
  auto* check = scene->CreateObject("Check", Find("/Canvas/Page"));
  auto* toggle = scene->AddComponent<platform::Toggle>(Find("/Canvas/Page"));
  toggle->SetGraphic(scene->AddComponent<platform::Image>(check));
  auto* scroll = scene->AddComponent<platform::ScrollRect>(Find("/Canvas/Page"));
  // The cases share one scene and run from top to bottom, each building on what the earlier ones
  // left. SetMaterial (none) is a change only because the case before it gave A a material, and
  // likewise SetSprite (none) follows two cases that set a sprite. Keep such pairs in order when
  // adding or moving a case.
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"Graphic::SetColor",
       [&] {
         image()->SetColor(platform::Color{0, 0, 1, 1});
       }},
      {"Image::SetSprite (scene sprite)", [&] { image()->SetSprite(white); }},
      {"Image::SetSprite (runtime sprite)",
       [&] { image()->SetSprite(platform::Sprite::Create(white->texture, white->rect)); }},
      {"Image::SetSprite (none)",
       [&] { image()->SetSprite(static_cast<platform::Sprite*>(nullptr)); }},
      {"Image::SetFillAmount", [&] { image()->SetFillAmount(0.5f); }},
      {"Image::SetMaterial",
       [&] {
         image()->SetMaterial(
             Find("/Canvas/Page/Frost")->GetComponent<platform::Image>()->GetMaterial());
       }},
      {"Image::SetMaterial (none)", [&] { image()->SetMaterial(nullptr); }},
      {"Material::SetFloat",
       [&] {
         // By now A has given this material up again, so Frost is the image that has to notice the
         // change. The image's own setters are not called: the change is made inside the material
         // it refers to.
         Find("/Canvas/Page/Frost")
             ->GetComponent<platform::Image>()
             ->GetMaterial()
             ->SetFloat(platform::Material::kBlurSize, 2);
       }},
      {"Text::SetText", [&] { text()->SetText("other words"); }},
      {"Text::SetFontSize", [&] { text()->SetFontSize(24); }},
      {"Text::SetAlignment", [&] { text()->SetAlignment(platform::TextAnchor::LowerRight); }},
      {"Text::SetWrap", [&] { text()->SetWrap(false); }},
      {"Text::SetLineSpacing", [&] { text()->SetLineSpacing(2); }},
      {"Text::SetRichText", [&] { text()->SetRichText(false); }},
      {"Text::SetBestFit", [&] { text()->SetBestFit(true); }},
      {"Text::SetBestFitMaxSize", [&] { text()->SetBestFitMaxSize(12); }},
      {"Text::SetBestFitMinSize", [&] { text()->SetBestFitMinSize(14); }},
      {"CanvasGroup::SetAlpha", [&] { groupOf("/Canvas/Page")->SetAlpha(0.75f); }},
      {"CanvasGroup::SetIgnoreParentGroups",
       [&] { groupOf("/Canvas/Page/Inner")->SetIgnoreParentGroups(true); }},
      {"ScreenObject::SetActive", [&] { Find("/Canvas/Page/Inner/B")->SetActive(false); }},
      {"ScreenObject::SetAnchoredPosition",
       [&] {
         a()->SetAnchoredPosition({20, 20});
       }},
      {"ScreenObject::SetSizeDelta",
       [&] {
         a()->SetSizeDelta({40, 40});
       }},
      {"ScreenObject::SetPivot",
       [&] {
         // Moving the pivot changes where the rectangle lies relative to its anchored position, so
         // it shows although position and size keep their values.
         a()->SetPivot({0.5f, 0.5f});
       }},
      {"ScreenObject::SetAnchorMin",
       [&] {
         a()->SetAnchorMin({0.1f, 0});
       }},
      {"ScreenObject::SetAnchorMax",
       [&] {
         a()->SetAnchorMax({0.5f, 0.5f});
       }},
      {"ScreenObject::SetRect", [&] { a()->SetRect({}); }},
      {"ScreenObject::SetSiblingIndex", [&] { Find("/Canvas/Page/Inner/B")->SetSiblingIndex(0); }},
      {"ScreenObject::SetParent",
       [&] { Find("/Canvas/Page/Inner/B")->SetParent(Find("/Canvas/Page")); }},
      {"Scene::CreateObject and AddComponent",
       [&] {
         auto* o = scene->CreateObject("New", Find("/Canvas"));
         scene->AddComponent<platform::Image>(o);
       }},
      {"Scene::AddComponent on a shown object",
       [&] { scene->AddComponent<platform::Image>(Find("/Canvas/Page/Sparks")); }},
      {"ParticleEffect::Play",
       [&] { Find("/Canvas/Page/Sparks")->GetComponent<platform::ParticleEffect>()->Play(); }},
      {"ParticleEffect::Step",
       [&] { Find("/Canvas/Page/Sparks")->GetComponent<platform::ParticleEffect>()->Step(0.1f); }},
      {"Toggle::SetIsOn", [&] { toggle->SetIsOn(true); }},
      {"ScrollRect::SetContent", [&] { scroll->SetContent(Find("/Canvas/Page/Inner")); }},
      {"ScrollRect::SetViewport", [&] { scroll->SetViewport(Find("/Canvas/Page")); }},
      {"Canvas::SetMatchWidthOrHeight",
       [&] { Find("/Canvas")->GetComponent<platform::Canvas>()->SetMatchWidthOrHeight(1); }},
      {"Screen::SetSize", [&] { platform::Screen::SetSize(kWidth, kHeight - 10); }},
  };
  // The first Render absorbs whatever the previous case left, and the second proves that the scene
  // has come to rest. Without that proof, a redraw still owed to an earlier case could make a
  // setter pass that reports nothing.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Render();
    ASSERT_FALSE(Render()) << "the frame before the change is still";
    const int64_t unlisted = renderer->FramesUnlisted();
    c.change();
    Render();
    // FramesUnlisted grows when a frame is skipped without listing the scene, so an unchanged
    // count means that the setter was noticed. The result of the last Render is deliberately not
    // part of the check.
    EXPECT_EQ(renderer->FramesUnlisted(), unlisted) << "the next frame looks at the scene again";
  }
}

// One row of the table in AnOpaqueWholeScreenCoverHidesWhatLiesUnderIt, further down.
struct CoverCase {
  const char* name;
  json cover;  // the topmost object, over a blue background and a page of three boxes
  bool hides;  // the background and the page are left out
  Pixel at;    // at (25, 75): the page's red box, under the cover
};

// Nothing is drawn under an opaque element that covers the whole screen; anything that lets the
// page show through (some transparency, a smaller rectangle, a clip, a blurred pane) is no cover.
TEST_F(RendererTest, AButtonTintsItsTargetGraphicWhilePressedAndWhenDisabled) {
  // Plain: a white button with the default colours. Custom: a button whose target is its grey
  // child, with colours of the scene's own.
  json custom = {{"type", "Button"},
                 {"fields",
                  {{"targetGraphic", "/Canvas/Custom/Face"},
                   {"normalColor", "#FFFFFF"},
                   {"pressedColor", "#FF0000"},
                   {"disabledColor", "#0000FFFF"}}}};
  // Plain names no target graphic, and the tint is expected on the image of its own object. Custom
  // has no image of its own and points at its child Face, so its tint has to reach another object.
  Load({Box("Plain", 0, 0, 100, 100, {Solid("#FFFFFF"), {{"type", "Button"}}}),
        Box("Custom", 100, 0, 100, 100, {custom},
            {Box("Face", 0, 0, 100, 100, {Solid("#808080")})})});
  runtime->GetScene().RunPendingStarts();
  platform::EventSystem events(runtime->GetScene());
  auto button = [&](const char* path) { return Find(path)->GetComponent<platform::Button>(); };
  // 0.78 * 255 is 198.9, rounded to 199: a white graphic under the default pressed colour. The
  // disabled rows expect half of that, 99, because the same grey is then mixed at half opacity
  // with black.
  const int pressed = static_cast<int>(std::lround(0.78 * 255));
  // The rows are steps of one story, not separate cases: each starts from the pointer and button
  // states that the rows before it left.
  struct Case {
    const char* what;
    std::function<void()> act;
    Pixel plain, custom;
  } cases[] = {
      {"untouched: as the graphics are", [] {}, {255, 255, 255}, {128, 128, 128}},
      {"plain held down",
       [&] {
         events.PointerDown({50, 50});
       },
       {pressed, pressed, pressed},
       {128, 128, 128}},
      {"plain released",
       [&] {
         events.PointerUp({50, 50});
       },
       {255, 255, 255},
       {128, 128, 128}},
      {"custom held down",
       [&] {
         // The tint multiplies the graphic's colour. Face is grey 128, so pure red leaves (128, 0,
         // 0), and the disabled blue further down leaves (0, 0, 128).
         events.PointerDown({150, 50});
       },
       {255, 255, 255},
       {128, 0, 0}},
      {"custom dragged off and released elsewhere",
       [&] {
         // x 20 lies on Plain. Custom has to lose its pressed tint although the release happens
         // elsewhere, and Plain must stay white because the press did not begin there.
         events.PointerMove({20, 50});
         events.PointerUp({20, 50});
       },
       {255, 255, 255},
       {128, 128, 128}},
      // Half-transparent over the black clear.
      {"plain disabled",
       [&] { button("/Canvas/Plain")->SetInteractable(false); },
       {pressed / 2, pressed / 2, pressed / 2},
       {128, 128, 128}},
      {"plain pressed while disabled stays disabled",
       [&] {
         events.PointerDown({50, 50});
       },
       {pressed / 2, pressed / 2, pressed / 2},
       {128, 128, 128}},
      {"custom disabled",
       [&] {
         // Ends the press that the previous row began on the disabled button, so no pointer is
         // down when both buttons are enabled again.
         events.PointerUp({50, 50});
         button("/Canvas/Custom")->SetInteractable(false);
       },
       {pressed / 2, pressed / 2, pressed / 2},
       {0, 0, 128}},
      {"both enabled again",
       [&] {
         button("/Canvas/Plain")->SetInteractable(true);
         button("/Canvas/Custom")->SetInteractable(true);
       },
       {255, 255, 255},
       {128, 128, 128}},
  };
  for (const auto& c : cases) {
    c.act();
    Render();
    // At would otherwise keep returning the pixels of the first row. Capturing is also right when
    // Render skips a row that changes nothing visible, since the target still holds the last drawn
    // frame.
    Recapture();
    Pixel plain = At(50, 50), face = At(150, 50);
    EXPECT_NEAR(plain.r, c.plain.r, 1) << c.what << " " << plain;
    EXPECT_NEAR(plain.b, c.plain.b, 1) << c.what << " " << plain;
    EXPECT_NEAR(face.r, c.custom.r, 1) << c.what << " " << face;
    EXPECT_NEAR(face.g, c.custom.g, 1) << c.what << " " << face;
    EXPECT_NEAR(face.b, c.custom.b, 1) << c.what << " " << face;
  }
}

TEST_F(RendererTest, AnOpaqueWholeScreenCoverHidesWhatLiesUnderIt) {
  // 2 x 2 pictures, one opaque, one with a single see-through texel.
  platform::Texture opaque{2, 2, std::vector<uint8_t>(16, 255), "opaque"};
  platform::Texture holed = opaque;
  // Byte 3 is the alpha of the first texel, the top-left one. Stretched over the screen, that
  // texel covers x 0 to 100 and y 50 to 100, so the pixel read at (25, 75) shows the red box
  // through the hole.
  holed.rgba[3] = 0;
  std::filesystem::create_directories(assets + "/images");
  platform::ImageFile::SavePng(opaque, assets + "/images/opaque.png");
  platform::ImageFile::SavePng(holed, assets + "/images/holed.png");
  json sprites = {
      {"sprites",
       {{"opaque", {{"file", "images/opaque.png"}}}, {"holed", {{"file", "images/holed.png"}}}}}};
  auto withSprite = [](const char* name) {
    return json::array({{{"type", "Image"}, {"fields", {{"sprite", name}}}}});
  };
  // Where the cover hides nothing, the expected pixel is a mix. Alpha FE is 254 / 255, which lets
  // 1 of the red box's 255 through and gives (1, 254, 0); a group at 0.5 gives (128, 127, 0). The
  // cover that is one row short still shows green at (25, 75), so there the list counts alone tell
  // that nothing was left out.
  const CoverCase cases[] = {
      {"an opaque colour", Box("Cover", 0, 0, 200, 100, {Solid("#00FF00")}), true, kGreen},
      {"an opaque colour larger than the screen",
       Box("Cover", -10, -10, 220, 120, {Solid("#00FF00")}), true, kGreen},
      {"an opaque picture", Box("Cover", 0, 0, 200, 100, withSprite("$opaque")), true, kWhite},
      {"a picture with a see-through texel", Box("Cover", 0, 0, 200, 100, withSprite("$holed")),
       false, kRed},
      {"a colour not quite opaque", Box("Cover", 0, 0, 200, 100, {Solid("#00FF00FE")}), false,
       Pixel{1, 254, 0}},
      {"an opaque colour a pixel short of the screen",
       Box("Cover", 0, 0, 200, 99, {Solid("#00FF00")}), false, kGreen},
      {"an opaque colour in a group at half alpha",
       Box("Cover", 0, 0, 200, 100,
           {Solid("#00FF00"), {{"type", "CanvasGroup"}, {"fields", {{"alpha", 0.5}}}}}),
       false, Pixel{128, 127, 0}},
      {"a blurred pane",
       Box("Cover", 0, 0, 200, 100, {Solid("#FFFFFF", {{"material", {{"_Size", 1}}}})}), false,
       kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a scene of its own while the renderer is kept. The renderer therefore has to
    // see a different scene as a change, or the ASSERT_TRUE on RenderFrame fails.
    platform::Scene scene;
    json file = {{"format", 1},
                 {"canvas", {{"referenceResolution", {kWidth, kHeight}}}},
                 {"assets", sprites},
                 {"objects",
                  {{{"name", "Canvas"},
                    {"components", {{{"type", "Canvas"}}}},
                    {"children",
                     {Box("Back", 0, 0, 200, 100, {Solid("#0000FF")}),
                      Box("Page", 0, 0, 200, 100, json::array(),
                          {Box("Red", 0, 0, 100, 100, {Solid("#FF0000")}),
                           Box("Yellow", 100, 0, 50, 50, {Solid("#FFFF00")}),
                           Box("White", 150, 50, 50, 50, {Solid("#FFFFFF")})}),
                      c.cover}}}}}};
    platform::SceneLoader::LoadJson(file, "cover scene", scene);
    ASSERT_TRUE(renderer->RenderFrame(scene));
    Recapture();
    const auto& list = renderer->LastList();
    if (c.hides) {
      // The scene holds five drawn elements: the background, three boxes and the cover. Page has
      // no components and adds none. One item plus four hidden ones accounts for all five, and so
      // does the other branch with five and zero.
      EXPECT_EQ(list.Items().size(), 1u) << "only the cover is drawn";
      EXPECT_EQ(list.Hidden(), 4u) << "background and the page's three boxes";
      EXPECT_TRUE(list.StartsWithCover());
    } else {
      EXPECT_EQ(list.Items().size(), 5u);
      EXPECT_EQ(list.Hidden(), 0u);
    }
    Pixel p = At(25, 75);
    EXPECT_NEAR(p.r, c.at.r, 2) << p;
    EXPECT_NEAR(p.g, c.at.g, 2) << p;
    EXPECT_NEAR(p.b, c.at.b, 2) << p;
  }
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
  // The bounds start inside out, left and bottom at the far edges and right and top at 0, so that
  // the first lit pixel sets all four.
  int lit = 0, left = 200, right = 0, bottom = 100, top = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pixel p = At(x, y);
      if (p == kBlack) continue;
      // Green text blended over black can change only the green channel, even on softened glyph
      // edges. Those edge pixels count as lit too, because anything that is not exactly black
      // does.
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

TEST_F(RendererTest, TextBesideTheScreenGetsItsGlyphsWhenItComesIn) {
  auto label = [](const char* text) {
    return json{
        {"type", "Text"},
        {"fields", {{"text", text}, {"fontSize", 30}, {"color", "#FFFFFF"}, {"wrap", false}}}};
  };
  // Away to the left; away to the right; a rectangle to the left whose line runs on into the
  // screen (no wrap); one above the screen.
  Load({Box("Left", -180, 30, 160, 40, {label("left")}),
        Box("Right", 210, 30, 160, 40, {label("right")}),
        Box("Spill", -40, 30, 30, 40, {label("spilling over")}),
        Box("Above", 20, 200, 160, 40, {label("above")})});
  ASSERT_TRUE(Render());
  // Left ends at x -20, Right starts at x 210 and Above starts at y 200, so none of them touches
  // the screen. Spill's rectangle ends at x -10 as well, but its unwrapped line runs on past x 0,
  // so the decision has to follow the line and not the rectangle.
  EXPECT_EQ(renderer->TexturesHeld(), 1u) << "only the line that reaches the screen";
  int lit = 0;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) lit += At(x, y) != kBlack;
  EXPECT_GT(lit, 50) << "the spilling line is drawn";

  // Brought in, each is drawn as where it had always been there.
  Find("/Canvas/Left")->SetAnchoredPosition({20, 30});
  Find("/Canvas/Spill")->SetAnchoredPosition({-1000, 30});
  ASSERT_TRUE(Render());
  Recapture();
  const platform::Texture moved = frame;
  // Left now needs a texture of its own, and Spill's is kept although it has moved far off the
  // screen: one plus one.
  EXPECT_EQ(renderer->TexturesHeld(), 2u) << "the spilling line stays held";
  platform::OffscreenTarget freshTarget(kWidth, kHeight);
  // A second renderer with its own target draws the moved scene from nothing. Equal bytes show
  // that glyphs made late, and a texture still held for hidden text, leave no trace in the
  // picture.
  platform::Renderer fresh(freshTarget);
  ASSERT_TRUE(fresh.RenderFrame(runtime->GetScene()));
  EXPECT_EQ(moved.rgba, freshTarget.Capture().rgba);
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
  // Frost spans x 50 to 150, across the border between black and white at x 100. Columns 99 and
  // 100 touch that border, so even a slight blur would show in them.
  EXPECT_EQ(At(99, 50), kBlack) << "a strength of 0 shows the backdrop as it is";
  EXPECT_EQ(At(100, 50), kWhite);

  auto* frost = Find("/Canvas/Frost")->GetComponent<platform::Image>();
  frost->GetMaterial()->SetFloat("_Size", 3);
  ASSERT_TRUE(Render());
  Recapture();
  // Both columns lie three pixels into their side of the border, near enough for a strength of 3
  // to mix in some of the other side.
  int before = At(97, 50).r, after = At(102, 50).r;
  EXPECT_GT(before, 0);
  EXPECT_LT(after, 255);
  // Brightness may not fall from left to right across the border. The added 1 allows for rounding
  // between neighbouring columns.
  for (int x = 80; x < 120; ++x) EXPECT_GE(At(x, 50).r + 1, At(x - 1, 50).r) << "a ramp at x " << x;
  EXPECT_EQ(At(20, 50), kBlack) << "outside the frosted image nothing changes";
  EXPECT_EQ(At(180, 50), kWhite);
  EXPECT_EQ(At(51, 50), kBlack) << "far from the edge inside the image, still black";

  // A tint darkens the frosted pane.
  frost->SetColor(platform::Color{0.5f, 0.5f, 0.5f, 1});
  ASSERT_TRUE(Render());
  Recapture();
  // Column 148 is inside the pane and over white: 255 * 0.5 is 127.5. Column 152 is just past the
  // pane's edge at 150, so the tint must not reach it.
  EXPECT_NEAR(At(148, 50).r, 128, 2);
  EXPECT_EQ(At(152, 50), kWhite);
}

// The side menu's layers: a blurred pane and a dimming overlay over the whole screen, and an
// opaque panel over the left half. The panel hides the left half of everything under it, so all
// is cut to the right half; the overlay is mixed into the pane; what shows is as if each were
// drawn whole. A panel of half the pane's height cuts nothing that the pane reads back.
TEST_F(RendererTest, AnOpaquePanelCutsWhatItHidesUnlessAPaneReadsIt) {
  auto scene = [](float backHeight, float panelHeight) {
    return json::array(
        {Box("Back", 0, 0, 200, backHeight, {Solid("#0000FF")}),
         Box("Frost", 0, 0, 200, 100, {Solid("#FFFFFF", {{"material", {{"_Size", 1}}}})}),
         Box("Dim", 0, 0, 200, 100, {Solid("#000000", {{"color", {0, 0, 0, 0.5}}})}),
         Box("Panel", 0, 0, 100, panelHeight, {Solid("#00FF00")})});
  };
  Load(scene(100, 100));
  ASSERT_TRUE(Render());
  // A reference into the renderer's own list, so it is read in full before the second RenderFrame
  // below.
  const auto& items = renderer->LastList().Items();
  ASSERT_EQ(items.size(), 4u);
  // Items 0 to 2 are Back, Frost and Dim, in drawing order. The panel covers x 0 to 100 over the
  // full height, so what remains of each starts at 100 and is 100 wide.
  for (size_t i : {0u, 1u, 2u}) {
    EXPECT_FLOAT_EQ(items[i].rect.x, 100) << "item " << i;
    EXPECT_FLOAT_EQ(items[i].rect.width, 100) << "item " << i;
  }
  EXPECT_EQ(At(50, 50), kGreen);
  Pixel dimmed = At(150, 50);
  EXPECT_NEAR(dimmed.b, 128, 2) << dimmed;
  EXPECT_EQ(dimmed.r, 0);
  EXPECT_EQ(dimmed.g, 0);

  platform::Scene other;
  json file = {{"format", 1},
               {"canvas", {{"referenceResolution", {kWidth, kHeight}}}},
               {"objects",
                {{{"name", "Canvas"},
                  {"components", {{{"type", "Canvas"}}}},
                  {"children", scene(50, 50)}}}}};
  platform::SceneLoader::LoadJson(file, "half panel", other);
  ASSERT_TRUE(renderer->RenderFrame(other));
  const auto& kept = renderer->LastList().Items();
  ASSERT_EQ(kept.size(), 4u);
  // Back is 50 high here, so the panel covers its left half completely and it could be cut as
  // before. But the pane reaches up to y 100, and its blur just above y 50 mixes in background
  // from below that line, which a cut would have removed.
  EXPECT_FLOAT_EQ(kept[0].rect.width, 200) << "the pane reads the background under the panel";
  EXPECT_FLOAT_EQ(kept[1].rect.width, 200);
  EXPECT_FLOAT_EQ(kept[2].rect.width, 200);
}

TEST_F(RendererTest, SpritesComeFromTheirTextureRegionTheRightWayUp) {
  // 4 x 2 picture: the top row red, the bottom row blue.
  platform::Texture picture{4, 2, {}, "test"};
  // Pixels are stored from the top row down, so the red row goes in first. A sprite's "rect"
  // counts from the bottom, so {0, 0, 4, 1} below selects the blue row.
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
  // Near the top of its box, where the whole picture would show red. Blue here means that the
  // region alone was stretched over the box. The colour's alpha of 80 hex, 128 of 255, over black
  // gives about 128.
  Pixel bottom = At(150, 90);
  EXPECT_EQ(bottom.r, 0);
  EXPECT_NEAR(bottom.b, 128, 2) << "the bottom row, at half opacity";
}

TEST_F(RendererTest, AScreenshotHoldsTheLastDrawnFrame) {
  Load({Box("Bar", 0, 0, 100, 50, {Solid("#00FF00")})});
  ASSERT_TRUE(Render());
  // A skipped frame comes between the drawing and the screenshot, so the file can match only if
  // skipping leaves the target's contents alone.
  ASSERT_FALSE(Render());
  std::string file = data.File("shot.png");
  renderer->SaveScreenshot(file);
  auto png = platform::ImageFile::Load(file);
  ASSERT_EQ(png->width, kWidth);
  ASSERT_EQ(png->height, kHeight);
  EXPECT_EQ(png->rgba, target->Capture().rgba);
  ASSERT_EQ(Events("screenshot").size(), 1u);
  EXPECT_EQ(Events("screenshot")[0]["file"], file);
  // SaveScreenshot does not create missing folders: the failure reaches the caller as an IOError.
  EXPECT_THROW(renderer->SaveScreenshot(data.File("no/such/folder/shot.png")), platform::IOError);
}

TEST_F(RendererTest, OnDemandDrawsOnlyTheFramesThatAScreenshotAsksFor) {
  Load({Box("Bar", 0, 0, 100, 50, {Solid("#FF0000")})});
  renderer->SetOnDemand(true);
  // From here on Frames drives the renderer through the runtime, and the test no longer calls
  // RenderFrame itself.
  renderer->Attach(*runtime);
  Frames(3);
  EXPECT_EQ(renderer->FramesDrawn(), 0);
  // A change between screenshots is still in the next one.
  Find("/Canvas/Bar")->GetComponent<platform::Image>()->SetColor(platform::Color{0, 0, 1, 1});
  Frames(2);
  // The request only marks the wish. The file is written during the next frame, so it can be
  // loaded after Frames(1) and not before. One request is good for one frame: the two frames run
  // at the end draw nothing.
  renderer->RequestScreenshot(data.File("shot.png"));
  Frames(1);
  EXPECT_EQ(renderer->FramesDrawn(), 1);
  auto png = platform::ImageFile::Load(data.File("shot.png"));
  // Row 99 is the bottom one in the file, and + 2 picks the blue byte of its first pixel: 99 * 200
  // * 4 + 2 = 79202.
  EXPECT_EQ(png->rgba[static_cast<size_t>(99 * kWidth) * 4 + 2], 255) << "blue at the bottom-left";
  Frames(2);
  EXPECT_EQ(renderer->FramesDrawn(), 1);
}

TEST_F(RendererTest, ABadPictureOrFontFileNamesTheSceneThePointerAndTheFile) {
  tessary_test::WriteFile(assets + "/broken.png", "not a picture");
  tessary_test::WriteFile(assets + "/broken.ttf", "not a font");
  platform::Texture tiny{2, 2, std::vector<uint8_t>(16, 255), "tiny"};
  platform::ImageFile::SavePng(tiny, assets + "/tiny.png");
  // Tables becomes the document's "assets" section, pointer is the JSON pointer that the error has
  // to carry, and mentions is a piece of text that its Expected() has to contain. For example, a
  // rect of {1, 1, 2, 2} reaches 1 + 2 = 3 on a picture 2 wide, so the error points at the rect
  // and names the size, 2 x 2.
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
      // Several pictures decode at once; the first failing entry in the section's order is the
      // one named, whatever failed after it or before it in time.
      {{{"sprites",
         {{"a", {{"file", "tiny.png"}}},
          {"b", {{"file", "broken.png"}}},
          {"c", {{"file", "missing.png"}}}}}},
       "/assets/sprites/b/file",
       "broken.png"},
      {{{"sprites",
         {{"a", {{"file", "tiny.png"}, {"rect", {1, 1, 2, 2}}}}, {"b", {{"file", "broken.png"}}}}}},
       "/assets/sprites/a/rect",
       "2 x 2"},
      {{{"sprites",
         {{"a", {{"file", "missing.png"}}},
          {"b", {{"file", "tiny.png"}}},
          {"c", {{"file", "broken.png"}}}}}},
       "/assets/sprites/a/file",
       "missing.png"},
      {{{"sprites", {{"a", {{"file", "broken.png"}}}, {"b", {{"path", "tiny.png"}}}}}},
       "/assets/sprites/a/file",
       "broken.png"},
      {{{"sprites",
         {{"a", {{"file", "tiny.png"}}}, {"b", "tiny.png"}, {"c", {{"file", "broken.png"}}}}}},
       "/assets/sprites/b",
       "a sprite"},
      {{{"fonts", {{"title", {{"file", "broken.ttf"}}}}}},
       "/assets/fonts/title/file",
       "broken.ttf"},
      {{{"fonts", {{"title", {{"file", 3}}}}}},
       "/assets/fonts/title/file",
       "relative to the assets"},
  };
  for (const auto& c : cases) {
    // A new scene for each case, so nothing that a failed load may have left behind reaches the
    // next one. The list of objects is empty, which leaves the asset tables as the source of the
    // error.
    platform::Scene scene;
    json document = {{"format", 1}, {"assets", c.tables}, {"objects", json::array()}};
    try {
      platform::SceneLoader::LoadJson(document, "bad.json", scene);
      // Reached only when the load did not throw. An exception of a type other than SceneError is
      // not caught here and fails the test by itself.
      ADD_FAILURE() << c.tables.dump() << " loaded";
    } catch (const platform::SceneError& e) {
      EXPECT_EQ(e.File(), "bad.json");
      EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
      EXPECT_NE(e.Expected().find(c.mentions), std::string::npos) << e.what();
    }
  }
}

}  // namespace
