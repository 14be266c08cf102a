// Rectangle overlap tests and the per-frame components that switch a collider by them.
#include <gtest/gtest.h>

#include "app/ads/native/disable_if_overlaps.h"
#include "app/ads/native/enable_if_fully_overlaps.h"
#include "app/ads/native/ui_overlaps.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/rect_layout.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using EditorScripts::UIOverlaps;
using platform::Rect;

TEST(UIOverlapsTest, TableOfRectangles) {
  struct Case {
    const char* name;
    Rect first, second;
    bool overlaps;
    bool fully;  // every edge of `first` strictly inside `second`
  };
  const Rect box{100, 100, 200, 100};
  const Case cases[] = {
      {"identical: edges lie on the border", box, box, true, false},
      {"strictly inside", {110, 110, 180, 80}, box, true, true},
      {"one edge on the border", {100, 110, 150, 80}, box, true, false},
      {"top edge on the border", {110, 110, 150, 90}, box, true, false},
      {"larger than the second", {50, 50, 400, 400}, box, true, false},
      {"partly across the right edge", {250, 120, 100, 50}, box, true, false},
      {"touching the right edge", {300, 100, 50, 100}, box, false, false},
      {"touching the top edge", {100, 200, 200, 30}, box, false, false},
      {"touching only a corner", {300, 200, 10, 10}, box, false, false},
      {"apart", {500, 500, 10, 10}, box, false, false},
      {"a sliver inside", {150, 150, 0.5f, 0.5f}, box, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UIOverlaps::Overlaps(c.first, c.second), c.overlaps) << c.name;
    EXPECT_EQ(UIOverlaps::Overlaps(c.second, c.first), c.overlaps) << c.name << " (swapped)";
    EXPECT_EQ(UIOverlaps::OverlapsFully(c.first, c.second), c.fully) << c.name;
    // Lying fully inside implies overlapping.
    if (c.fully) {
      EXPECT_TRUE(c.overlaps) << c.name;
    }
  }
}

class OverlapComponentsTest : public tessary_test::AppFixture {
 protected:
  // A 1000 x 1000 viewport at the screen's origin and an element with a collider that the
  // component switches; the default canvas maps UI units to pixels one to one.
  template <class T>
  T* Build(bool linked) {
    auto& scene = runtime->GetScene();
    scene.BeginLoad();
    std::string suffix = std::to_string(++built);
    viewport = scene.CreateObject("Viewport" + suffix);
    Place(viewport, {0, 0, 1000, 1000});
    element = scene.CreateObject("Element" + suffix);
    Place(element, {100, 100, 200, 100});
    collider = scene.AddComponent<platform::BoxCollider>(element);
    auto* component = scene.AddComponent<T>(element);
    if (linked) component->linkedRect = viewport;
    scene.EndLoad();
    return component;
  }
  static void Place(platform::ScreenObject* object, Rect r) {
    platform::RectTransform rect = object->Rect();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {r.x, r.y};
    rect.sizeDelta = {r.width, r.height};
    object->SetRect(rect);
  }
  void MoveElementTo(float x, float y) {
    auto size = element->Rect().sizeDelta;
    Place(element, {x, y, size.x, size.y});
  }

  int built = 0;
  platform::ScreenObject* viewport = nullptr;
  platform::ScreenObject* element = nullptr;
  platform::BoxCollider* collider = nullptr;
};

TEST_F(OverlapComponentsTest, CollidersFollowThePositionEveryFrame) {
  struct Step {
    float x, y;
    bool disableIfOverlaps;      // collider enabled while apart
    bool enableIfFullyOverlaps;  // collider enabled while fully inside
  };
  const Step steps[] = {
      {100, 100, false, true},    // inside the viewport
      {900, 100, false, false},   // across its right edge
      {1000, 100, true, false},   // touching its right edge
      {2000, 2000, true, false},  // far away
      {0, 0, false, false},       // inside, but the left and bottom edges on the border
      {1, 1, false, true},
  };
  for (bool fully : {false, true}) {
    SCOPED_TRACE(fully ? "EnableIfFullyOverlaps" : "DisableIfOverlaps");
    if (fully)
      Build<AD::Native::EnableIfFullyOverlaps>(true);
    else
      Build<AD::Native::DisableIfOverlaps>(true);
    for (const auto& step : steps) {
      MoveElementTo(step.x, step.y);
      Frames(1);
      EXPECT_EQ(collider->Enabled(), fully ? step.enableIfFullyOverlaps : step.disableIfOverlaps)
          << "at " << step.x << ", " << step.y;
    }
    element->SetActive(false);
  }
}

TEST_F(OverlapComponentsTest, WithoutLinkedRectItRemovesItselfAndLeavesTheCollider) {
  auto* disable = Build<AD::Native::DisableIfOverlaps>(false);
  collider->SetEnabled(false);
  Frames(3);
  EXPECT_TRUE(disable->IsRemoved());
  EXPECT_FALSE(collider->Enabled());

  // A linked rectangle set later does not bring it back.
  disable->linkedRect = viewport;
  MoveElementTo(5000, 5000);
  Frames(2);
  EXPECT_FALSE(collider->Enabled());
}

}  // namespace
