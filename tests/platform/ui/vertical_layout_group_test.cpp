// The vertical stack: children placed from the top with padding and spacing whatever their
// pivots, switched-off children left out, the object's height following, and a still stack
// leaving the layout untouched.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {
namespace {

class VerticalStack : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    Scene& scene = runtime.GetScene();
    ScreenObject* canvas = scene.CreateObject("Canvas");
    scene.AddComponent<Canvas>(canvas);
    list = scene.CreateObject("List", canvas);
    list->SetAnchorMin({0, 1});
    list->SetAnchorMax({1, 1});
    list->SetPivot({0.5f, 1});
    list->SetSizeDelta({0, 10});
    group = scene.AddComponent<VerticalLayoutGroup>(list);
    group->paddingTop = 10;
    group->paddingBottom = 20;
    group->spacing = 5;
    // Heights 100, 70 (off), 50 and 30, with their pivots at the middle, the bottom and the top,
    // and one child anchored to the middle of the list to begin with.
    struct Child {
      float height, pivotY;
      bool active;
    } children[] = {{100, 0.5f, true}, {70, 0.5f, false}, {50, 0, true}, {30, 1, true}};
    for (const auto& c : children) {
      ScreenObject* o = scene.CreateObject("Item" + std::to_string(items.size()), list);
      o->SetPivot({0.5f, c.pivotY});
      o->SetSizeDelta({200, c.height});
      o->SetActive(c.active);
      items.push_back(o);
    }
    items[0]->SetAnchorMin({0, 0.5f});
    items[0]->SetAnchorMax({1, 0.5f});
  }

  // The child's top edge, in UI units below the list's top.
  float TopOf(const ScreenObject* o) const {
    Rect listRect = RectTransforms::LocalRect(*list);
    Rect r = RectTransforms::LocalRect(*o);
    return (listRect.y + listRect.height) - (r.y + r.height);
  }

  ManualClock clock{60};
  Runtime runtime{clock};
  ScreenObject* list = nullptr;
  VerticalLayoutGroup* group = nullptr;
  std::vector<ScreenObject*> items;
};

TEST_F(VerticalStack, StacksActiveChildrenAndFitsTheHeight) {
  runtime.RunFrame();
  EXPECT_FLOAT_EQ(TopOf(items[0]), 10);
  EXPECT_FLOAT_EQ(TopOf(items[2]), 115);
  EXPECT_FLOAT_EQ(TopOf(items[3]), 170);
  EXPECT_FLOAT_EQ(RectTransforms::Size(*list).y, 220);
  EXPECT_FLOAT_EQ(RectTransforms::Size(*items[0]).x, 1080 + 200) << "widths stay the child's";

  // A child that grows or comes on moves those below it in the next frame.
  items[1]->SetActive(true);
  items[0]->SetSizeDelta({200, 150});
  runtime.RunFrame();
  EXPECT_FLOAT_EQ(TopOf(items[1]), 165);
  EXPECT_FLOAT_EQ(TopOf(items[2]), 240);
  EXPECT_FLOAT_EQ(RectTransforms::Size(*list).y, 10 + 150 + 5 + 70 + 5 + 50 + 5 + 30 + 20);

  // Nothing changed: nothing written.
  uint64_t version = runtime.GetScene().LayoutVersion();
  runtime.RunFrame();
  EXPECT_EQ(runtime.GetScene().LayoutVersion(), version);

  group->fitHeight = false;
  float height = RectTransforms::Size(*list).y;
  items[3]->SetActive(false);
  runtime.RunFrame();
  EXPECT_FLOAT_EQ(RectTransforms::Size(*list).y, height) << "the height is left as it was";
}

}  // namespace
}  // namespace platform
