// Rectangle math: the layout function, resizing around the pivot, world corners through the
// canvas scale, and the per-scene cache of world rects.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "platform/core/scene.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

namespace platform {
namespace {

// Fills the struct by position, so the arguments must keep the order of its fields.
RectTransform Rt(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                 Vector2 sizeDelta) {
  return {anchorMin, anchorMax, pivot, position, sizeDelta};
}

// Compares field by field with a tolerance for float rounding, and names the field that differs.
void ExpectRect(const Rect& expected, const Rect& actual) {
  EXPECT_FLOAT_EQ(expected.x, actual.x);
  EXPECT_FLOAT_EQ(expected.y, actual.y);
  EXPECT_FLOAT_EQ(expected.width, actual.width);
  EXPECT_FLOAT_EQ(expected.height, actual.height);
}

struct LayoutCase {
  const char* name;
  Rect parent;
  RectTransform rect;
  Rect expected;
};

// Size is the parent's share between the anchors plus sizeDelta. The pivot sits at the same
// fraction between the anchors, moved by the position. For the partial anchors, the share is 0.4 *
// 1000 = 400 and the width 500; the reference point is 200 + 0.25 * 400 = 300, so x = 300 - 0.25 *
// 500 = 175.
TEST(LayoutRect, Table) {
  const Rect screen{0, 0, 1000, 2000};
  // A negative size is passed on, not clamped. In the last case the width is 1000 - 1200 = -200
  // around a pivot at 500, so x = 500 + 100 = 600, to the right of the other edge.
  const LayoutCase cases[] = {
      {"centred, fixed size",
       screen,
       Rt({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}),
       {450, 950, 100, 100}},
      {"pivot off centre moves the rect, not the anchor",
       screen,
       Rt({.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}),
       {500, 900, 100, 100}},
      {"bottom-left anchor and pivot",
       screen,
       Rt({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}),
       {10, 20, 100, 50}},
      {"top-right anchor and pivot",
       screen,
       Rt({1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}),
       {890, 1930, 100, 50}},
      {"stretch, no offsets", screen, Rt({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}), screen},
      {"stretch, inset on both sides around a centred pivot",
       screen,
       Rt({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -100}),
       {20, 50, 960, 1900}},
      {"stretch, pivot at the left puts the whole inset on the right",
       screen,
       Rt({0, 0}, {1, 1}, {0, 0}, {0, 0}, {-40, 0}),
       {0, 0, 960, 2000}},
      {"top bar: horizontal stretch, fixed height",
       screen,
       Rt({0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 200}),
       {0, 1790, 1000, 200}},
      {"partial anchors: reference point lies between them at the pivot",
       screen,
       Rt({.2f, 0}, {.6f, 0}, {.25f, 0}, {0, 0}, {100, 30}),
       {175, 0, 500, 30}},
      {"parent not at the origin",
       {100, 200, 500, 500},
       Rt({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}),
       {300, 400, 100, 100}},
      {"inset larger than the stretch gives a negative size",
       screen,
       Rt({0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {-1200, 10}),
       {600, 0, -200, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRect(c.expected, LayoutRect(c.parent, c.rect));
  }
}

class RectTransformsTest : public ::testing::Test {
 protected:
  // The screen belongs to a run: each test gets its own.
  platform::ManualClock clock{60};
  // Takes the clock declared above it, so the two must stay in this order.
  platform::Runtime runtime{clock};

  // A canvas at the reference resolution with one panel, so UI units equal pixels unless a
  // test changes the screen.
  ScreenObject* Panel(const RectTransform& rect) {
    // Adds a new canvas to the fixture's scene on each call, so set the screen size first and call
    // it once per test.
    canvas = scene.CreateObject("Canvas");
    scene.AddComponent(canvas, std::make_unique<Canvas>(), "Canvas");
    ScreenObject* panel = scene.CreateObject("Panel", canvas);
    panel->SetRect(rect);
    panel->MarkLayoutDirty();
    return panel;
  }

  Scene scene;
  ScreenObject* canvas = nullptr;
};

struct ResizeCase {
  const char* name;
  RectTransform rect;
  Axis axis;
  float size;
};

// The resize may change only sizeDelta; anchors and position stay as they were. On the 1080-wide
// canvas, a fully stretched object set to 300 needs a delta of 300 - 1080 = -780, and one
// stretched over half the width and set to 100 needs 100 - 540 = -440.
TEST_F(RectTransformsTest, SetSizeWithCurrentAnchorsKeepsThePivotInPlace) {
  const ResizeCase cases[] = {
      {"fixed anchors, centred pivot", Rt({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, 40}, {100, 100}),
       Axis::Horizontal, 640},
      {"fixed anchors, pivot at the left", Rt({0, .5f}, {0, .5f}, {0, .5f}, {0, 0}, {100, 100}),
       Axis::Horizontal, 250},
      {"fixed anchors, pivot at the top, vertical",
       Rt({.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -50}, {100, 100}), Axis::Vertical, 360},
      {"stretched anchors: size is parent share plus delta",
       Rt({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}), Axis::Horizontal, 300},
      {"partly stretched, pivot at the right", Rt({.25f, 0}, {.75f, 1}, {1, 0}, {-5, 0}, {0, 0}),
       Axis::Horizontal, 100},
      {"stretched vertically, to zero", Rt({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}),
       Axis::Vertical, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene fresh;
    ScreenObject* parent = fresh.CreateObject("Canvas");
    fresh.AddComponent(parent, std::make_unique<Canvas>(), "Canvas");
    ScreenObject* object = fresh.CreateObject("Object", parent);
    object->SetRect(c.rect);
    object->MarkLayoutDirty();
    Rect before = RectTransforms::LocalRect(*object);
    // Must be a copy. Rect() returns a reference, and holding on to that would compare the new
    // values with themselves further down.
    RectTransform rtBefore = object->Rect();

    RectTransforms::SetSizeWithCurrentAnchors(*object, c.axis, c.size);

    Rect after = RectTransforms::LocalRect(*object);
    // Finds the pivot as a point in the parent's units: the rect's corner plus the pivot's
    // fraction of the size. This point has to stay put while the edges move.
    Vector2 pivotBefore{before.x + before.width * c.rect.pivot.x,
                        before.y + before.height * c.rect.pivot.y};
    Vector2 pivotAfter{after.x + after.width * c.rect.pivot.x,
                       after.y + after.height * c.rect.pivot.y};
    EXPECT_FLOAT_EQ(c.axis == Axis::Horizontal ? after.width : after.height, c.size);
    // The axis that was not asked for must keep its size.
    EXPECT_FLOAT_EQ(c.axis == Axis::Horizontal ? after.height : after.width,
                    c.axis == Axis::Horizontal ? before.height : before.width);
    EXPECT_FLOAT_EQ(pivotAfter.x, pivotBefore.x);
    EXPECT_FLOAT_EQ(pivotAfter.y, pivotBefore.y);
    EXPECT_EQ(object->Rect().anchorMin, rtBefore.anchorMin);
    EXPECT_EQ(object->Rect().anchorMax, rtBefore.anchorMax);
    EXPECT_EQ(object->Rect().anchoredPosition, rtBefore.anchoredPosition);
  }
}

TEST_F(RectTransformsTest, WorldCornersGoThroughTheCanvasScale) {
  // Half the reference resolution: every UI unit is half a pixel.
  Screen::SetSize(540, 960);
  // In units the panel is centred on (540, 960) and spans x 490 to 590 and y 860 to 1060. Halved,
  // that gives the pixel corners below: x 245 to 295 and y 430 to 530. Size() stays in units and
  // does not shrink with the screen.
  ScreenObject* panel = Panel(Rt({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 200}));
  EXPECT_FLOAT_EQ(RectTransforms::ScaleFactor(*panel), 0.5f);
  EXPECT_EQ(RectTransforms::Size(*panel), (Vector2{100, 200}));
  auto corners = RectTransforms::GetWorldCorners(*panel);
  // bottom-left, top-left, top-right, bottom-right
  EXPECT_EQ(corners[0], (Vector2{245, 430}));
  EXPECT_EQ(corners[1], (Vector2{245, 530}));
  EXPECT_EQ(corners[2], (Vector2{295, 530}));
  EXPECT_EQ(corners[3], (Vector2{295, 430}));
  Rect world = RectTransforms::WorldRect(*panel);
  EXPECT_EQ(world.Min(), corners[0]);
  EXPECT_EQ(world.Max(), corners[2]);
}

TEST_F(RectTransformsTest, CanvasFillsTheScreenInItsOwnUnits) {
  struct Case {
    float match;
    float scale;
  };
  // 1080 x 2400 against the 1080 x 1920 reference: width fits at 1, height at 1.25.
  const Case cases[] = {{0, 1}, {1, 1.25f}, {0.5f, std::sqrt(1.25f)}};
  Screen::SetSize(1080, 2400);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.match);
    Scene fresh;
    ScreenObject* root = fresh.CreateObject("Canvas");
    root->SetSizeDelta({10, 10});  // ignored: a canvas is the screen
    auto* canvasComponent =
        static_cast<Canvas*>(fresh.AddComponent(root, std::make_unique<Canvas>(), "Canvas"));
    canvasComponent->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvasComponent->ScaleFactor(), c.scale, 1e-5);
    Rect local = RectTransforms::LocalRect(*root);
    EXPECT_NEAR(local.width, 1080 / c.scale, 1e-3);
    EXPECT_NEAR(local.height, 2400 / c.scale, 1e-3);
    ExpectRect({0, 0, 1080, 2400}, RectTransforms::WorldRect(*root));
  }
}

TEST_F(RectTransformsTest, SceneReferenceResolutionSetsTheDefaultScale) {
  // With a 540 x 960 reference, the 1080 x 1920 screen gives two pixels per unit. It applies to an
  // object without a canvas, whose parent area is then the screen measured in those units.
  scene.Settings()["referenceResolution"] = Vector2{540, 960};
  ScreenObject* top = scene.CreateObject("Loose");  // no canvas above it
  top->SetRect(Rt({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}));
  EXPECT_FLOAT_EQ(RectTransforms::ScaleFactor(*top), 2);
  ExpectRect({0, 0, 540, 960}, RectTransforms::LocalRect(*top));
  ExpectRect({0, 0, 1080, 1920}, RectTransforms::WorldRect(*top));
}

// The rectangle can only be written through setters that mark the layout stale: a writable
// reference let a page move while its children's cached rectangles stayed behind.
static_assert(
    std::is_const_v<std::remove_reference_t<decltype(std::declval<ScreenObject&>().Rect())>>);

// Each rect is read before the next change, so there is a cached value that could go stale. The
// changes cover the parent, the object itself and the screen.
TEST_F(RectTransformsTest, CachedRectsFollowChanges) {
  ScreenObject* page = Panel(Rt({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}));
  ScreenObject* child = scene.CreateObject("Child", page);
  child->SetRect(Rt({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}));
  ExpectRect({490, 910, 100, 100}, RectTransforms::WorldRect(*child));

  page->SetAnchoredPosition({300, 0});
  // Reading the page first brings its own rect up to date. The child must still notice the move
  // afterwards.
  ExpectRect({790, 910, 100, 100}, RectTransforms::WorldRect(*page));
  ExpectRect({790, 910, 100, 100}, RectTransforms::WorldRect(*child));  // the child follows
  page->SetAnchoredPosition({100, 0});
  // This time only the child is read after the move, so it has to bring its parent up to date as
  // well.
  ExpectRect({590, 910, 100, 100}, RectTransforms::WorldRect(*child));

  child->SetSizeDelta({-50, 0});
  // The child stretches over the page, so its width is 100 - 50 = 50 around the same centre, x
  // 640.
  ExpectRect({615, 910, 50, 100}, RectTransforms::WorldRect(*child));

  // No setter on any object runs here, yet the cached rects must change: the scale becomes 2, and
  // 615, 910, 50, 100 doubles to the values below.
  Screen::SetSize(2160, 3840);
  ExpectRect({1230, 1820, 100, 200}, RectTransforms::WorldRect(*child));
}

TEST_F(RectTransformsTest, ScreenPointsInLocalUnits) {
  Screen::SetSize(540, 960);
  ScreenObject* panel = Panel(Rt({0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}));
  // The panel's pivot is at (100, 100) units = (50, 50) pixels.
  EXPECT_EQ(RectTransforms::ScreenToLocal(*panel, {50, 50}), (Vector2{0, 0}));
  // Local units count from the pivot and are undone by the scale: (60 - 50) / 0.5 = 20 and (45 -
  // 50) / 0.5 = -10.
  EXPECT_EQ(RectTransforms::ScreenToLocal(*panel, {60, 45}), (Vector2{20, -10}));
  // The panel covers 50 to 150 pixels on both axes. The far edge still counts as inside, while
  // half a pixel beyond it does not.
  EXPECT_TRUE(RectTransforms::ContainsScreenPoint(*panel, {150, 150}));  // top-right corner
  EXPECT_FALSE(RectTransforms::ContainsScreenPoint(*panel, {150.5f, 100}));
}

}  // namespace
}  // namespace platform
