// Texts measured through the real text engine: preferred sizes, best fit, and the link hit test
// from a screen point back to the link under it.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/canvas.h"
#include "platform/ui/register_ui_types.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

// No test here runs a frame: sizes, layouts and hits are read straight after the setters, so these
// must take effect without one. The scene is the fixture's own, not the one inside the runtime.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes(TypeRegistry::Instance());
    ScreenObject* canvas = scene.CreateObject("Canvas");
    scene.AddComponent<Canvas>(canvas);
    object = scene.CreateObject("Text", canvas);
    object->SetSizeDelta({800, 400});
    text = scene.AddComponent<Text>(object);
  }

  // The screen point at the centre of a link's first box, computed from the layout.
  Vector2 LinkCentre(int index) {
    // A link box is relative to the text block, the block's origin is relative to the rectangle's
    // lower left corner, and both are in UI units. Their sum is scaled to pixels and added to the
    // rectangle's place on the screen: at half scale, 100 units become 50 pixels. The alignment
    // must be set before the call, since it moves the origin.
    const TextLayout& layout = text->Layout();
    Rect world = RectTransforms::WorldRect(*object);
    float scale = RectTransforms::ScaleFactor(*object);
    Vector2 origin = text->BlockOrigin(layout, RectTransforms::Size(*object));
    // The at() calls throw for a link or box that does not exist, which fails the test instead of
    // reading past the end.
    Vector2 c = layout.links.at(static_cast<size_t>(index)).boxes.at(0).Center();
    return {world.x + (origin.x + c.x) * scale, world.y + (origin.y + c.y) * scale};
  }

  // The screen belongs to a run: each test gets its own.
  platform::ManualClock clock{60};
  // Members are built in the order they are declared, so the clock has to stand above the runtime
  // that takes it.
  platform::Runtime runtime{clock};
  Scene scene;
  ScreenObject* object = nullptr;
  Text* text = nullptr;
};

TEST_F(TextTest, PreferredHeightGrowsAsTheWidthShrinks) {
  text->SetText("The quick brown fox jumps over the lazy dog again and again");
  float wide = text->PreferredHeightForWidth(4000);
  float narrow = text->PreferredHeightForWidth(300);
  EXPECT_GT(wide, 0);
  EXPECT_GT(narrow, 2 * wide);
  // Shows that 300 units really force a break: the text on one line is wider than that.
  EXPECT_GT(text->PreferredWidth(), 300);
  text->SetWrap(false);
  // Without wrapping the width no longer matters, and the height is again that of the 4000 unit
  // layout.
  EXPECT_FLOAT_EQ(text->PreferredHeightForWidth(300), wide);
}

TEST_F(TextTest, BestFitShrinksToTheRectangle) {
  text->SetText("A long sentence that will not fit in a small box at the largest size");
  text->SetBestFit(true);
  text->SetBestFitMinSize(8);
  text->SetBestFitMaxSize(120);
  object->SetSizeDelta({300, 100});
  object->MarkLayoutDirty();
  int size = text->EffectiveFontSize();
  EXPECT_GE(size, 8);
  // Staying below the maximum proves that the size was reduced and not merely accepted.
  EXPECT_LT(size, 120);
  EXPECT_LE(text->Layout().height, 100.5f);
}

TEST_F(TextTest, BlockSitsInTheRectangleByAlignment) {
  // Only the block's size matters here, so a layout filled in by hand keeps the font out of the
  // expected numbers.
  TextLayout layout;
  layout.width = 100;
  layout.height = 40;
  struct Case {
    TextAnchor anchor;
    Vector2 origin;
  };
  // The room left over is 800 - 100 = 700 across and 400 - 40 = 360 up. Left, centre and right
  // take 0, 350 and 700 of it. As y grows upwards, lower, middle and upper take 0, 180 and 360.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {0, 360}},      {TextAnchor::UpperCenter, {350, 360}},
      {TextAnchor::UpperRight, {700, 360}},   {TextAnchor::MiddleLeft, {0, 180}},
      {TextAnchor::MiddleCenter, {350, 180}}, {TextAnchor::MiddleRight, {700, 180}},
      {TextAnchor::LowerLeft, {0, 0}},        {TextAnchor::LowerCenter, {350, 0}},
      {TextAnchor::LowerRight, {700, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    text->SetAlignment(c.anchor);
    EXPECT_EQ(text->BlockOrigin(layout, {800, 400}), c.origin);
  }
}

TEST_F(TextTest, LinksAreFoundUnderScreenPoints) {
  Screen::SetSize(540, 960);  // half scale, so units and pixels differ
  text->SetText(R"(Read <link="terms">the terms</link> and <link="privacy">privacy</link>.)");
  for (TextAnchor anchor :
       {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    SCOPED_TRACE(static_cast<int>(anchor));
    text->SetAlignment(anchor);
    // Stops the test before LinkCentre asks for a link that is not there.
    ASSERT_EQ(text->LinkCount(), 2);
    EXPECT_EQ(text->FindIntersectingLink(LinkCentre(0)), 0);
    EXPECT_EQ(text->FindIntersectingLink(LinkCentre(1)), 1);
    EXPECT_EQ(text->LinkId(0), "terms");
    EXPECT_EQ(text->LinkId(1), "privacy");
    // The word before the first link, and a corner of the rectangle, hit nothing.
    Vector2 before = LinkCentre(0);
    // The offset is in screen pixels: 60 of them are 120 UI units at this scale.
    before.x -= 60;
    EXPECT_EQ(text->FindIntersectingLink(before), -1);
    EXPECT_EQ(text->FindIntersectingLink(RectTransforms::WorldRect(*object).Min()), -1);
  }
  // An index outside 0 to LinkCount() - 1 gives an empty id at either end.
  EXPECT_EQ(text->LinkId(2), "");
  EXPECT_EQ(text->LinkId(-1), "");
}

TEST_F(TextTest, WithoutRichTextTheMarkupIsPlainText) {
  text->SetText(R"(<link="x">here</link>)");
  text->SetRichText(false);
  EXPECT_EQ(text->LinkCount(), 0);
  EXPECT_EQ(text->Layout().plain, text->GetText());
  EXPECT_EQ(text->FindIntersectingLink(RectTransforms::WorldRect(*object).Center()), -1);
  // Switching back must parse again from the text as set, so the markup has to survive the time
  // when it was shown as plain text.
  text->SetRichText(true);
  EXPECT_EQ(text->LinkCount(), 1);
  EXPECT_EQ(text->Layout().plain, "here");
}

}  // namespace
}  // namespace platform
