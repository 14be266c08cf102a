// The scroll view: drags in screen pixels move the content in UI units, the three movement
// types at the content's edges, inertia, and derived views taking over the handlers.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/type_registry.h"
#include "platform/input/input_queue.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/register_ui_types.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"

namespace platform {
namespace {

// Holds its content still during a drag, as a view that hands drags on does.
class HoldingScrollRect : public ScrollRect {
 public:
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(PointerEventData& e) override {
    ScrollRect::OnBeginDrag(e);
    ++begins;
    _held = Content()->Rect().anchoredPosition;
  }
  void OnDrag(PointerEventData& e) override {
    ScrollRect::OnDrag(e);
    ++drags;
    SetContentAnchoredPosition(_held);
  }
  void OnEndDrag(PointerEventData& e) override {
    ScrollRect::OnEndDrag(e);
    ++ends;
  }

 private:
  Vector2 _held;
};

// A 400 x 400 view in the middle of a half-resolution screen (one pixel = two UI units), over a
// content 2000 units tall whose top starts at the view's top.
class ScrollView : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes(TypeRegistry::Instance());
    runtime = std::make_unique<Runtime>(clock);
    Screen::SetSize(540, 960);
    EventSystem::Install(*runtime);
    Scene& scene = runtime->GetScene();
    ScreenObject* canvas = scene.CreateObject("Canvas");
    scene.AddComponent<Canvas>(canvas);
    view = scene.CreateObject("View", canvas);
    view->SetSizeDelta({400, 400});
    scene.AddComponent<Image>(view);
    content = scene.CreateObject("Content", view);
    RectTransform c = content->Rect();
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 2000};
    content->SetRect(c);
  }
  void TearDown() override { runtime.reset(); }

  template <class T = ScrollRect>
  T* MakeScroll(MovementType movement, bool inertia = false) {
    auto* scroll = static_cast<T*>(
        runtime->GetScene().AddComponent(view, std::make_unique<T>(), "ScrollRect"));
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(movement);
    scroll->SetInertia(inertia);
    return scroll;
  }

  // Press at the view's centre, move by `dy` pixels in `steps` frames, optionally release.
  void Drag(float dy, int steps = 4, bool release = true) {
    Vector2 start{270, 480};
    InputQueue::PointerDown(start);
    runtime->RunFrame();
    for (int i = 1; i <= steps; ++i) {
      InputQueue::PointerMove({start.x + 7, start.y + dy * static_cast<float>(i) / steps});
      runtime->RunFrame();
    }
    if (release) {
      InputQueue::PointerUp({start.x + 7, start.y + dy});
      runtime->RunFrame();
    }
  }
  float Y() const { return content->Rect().anchoredPosition.y; }

  ManualClock clock{60};
  std::unique_ptr<Runtime> runtime;
  ScreenObject* view = nullptr;
  ScreenObject* content = nullptr;
};

TEST_F(ScrollView, DragMovesTheContentByThePointerInUnitsOnItsAxisOnly) {
  MakeScroll(MovementType::Clamped);
  // The drag begins at the first move past the threshold (12.5 px up, 7 px aside); from there
  // the content follows the remaining 37.5 px, which are 75 units.
  Drag(50);
  EXPECT_FLOAT_EQ(Y(), 75);
  EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.x, 0);
}

TEST_F(ScrollView, ClampedStopsAtEitherEdge) {
  auto* scroll = MakeScroll(MovementType::Clamped);
  Drag(-100);  // pulling the top edge down into the view
  EXPECT_FLOAT_EQ(Y(), 0);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  Drag(2000);
  EXPECT_FLOAT_EQ(Y(), 1600);  // the content's bottom on the view's bottom
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
}

TEST_F(ScrollView, ElasticResistsPastTheEdgeAndSpringsBack) {
  auto* scroll = MakeScroll(MovementType::Elastic);
  Drag(-100, 4, false);  // 200 units past the top edge
  float stretched = Y();
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -200);
  InputQueue::PointerUp({277, 380});
  runtime->RunFrame();
  float previous = Y();
  for (int i = 0; i < 60; ++i) {
    runtime->RunFrame();
    EXPECT_GE(Y(), previous);  // straight back, no overshoot
    EXPECT_LE(Y(), 0);
    previous = Y();
  }
  EXPECT_NEAR(Y(), 0, 0.5);
  for (int i = 0; i < 60; ++i) runtime->RunFrame();
  EXPECT_NEAR(Y(), 0, 0.01);
  EXPECT_EQ(scroll->Velocity(), (Vector2{0, 0}));
}

// A view at rest does nothing per frame until something could have moved it; each of these
// wakes it, and it then does what a view that never slept would.
TEST_F(ScrollView, AViewAtRestWakesForWhateverCouldMoveIt) {
  struct Case {
    const char* name;
    std::function<void(ScrollRect&)> wake;
    std::function<bool(float)> settled;  // on the content's y once it has rested again
  };
  const std::vector<Case> cases{
      {"content moved past its top edge by other code",
       [this](ScrollRect&) {
         content->SetAnchoredPosition({0, -150});
       },
       [](float y) { return std::fabs(y) < 0.01f; }},
      {"a velocity given",
       [](ScrollRect& s) {
         s.SetVelocity({0, 900});
       },
       [](float y) { return y > 100; }},
      {"a drag", [this](ScrollRect&) { Drag(50); }, [](float y) { return y > 70; }},
      {"the content shrunk below the view's height while scrolled",
       [this](ScrollRect&) {
         content->SetAnchoredPosition({0, 1000});
         content->SetSizeDelta({0, 300});
       },
       [](float y) { return std::fabs(y) < 0.01f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto* scroll = MakeScroll(MovementType::Elastic, true);
    for (int i = 0; i < 3; ++i) runtime->RunFrame();
    ASSERT_TRUE(scroll->IsIdle());
    c.wake(*scroll);
    for (int i = 0; i < 240 && !scroll->IsIdle(); ++i) runtime->RunFrame();
    EXPECT_TRUE(scroll->IsIdle());
    EXPECT_TRUE(c.settled(Y())) << Y();
  }
}

TEST_F(ScrollView, InertiaCarriesOnAndDecays) {
  auto* scroll = MakeScroll(MovementType::Unrestricted, true);
  Drag(200, 10);
  float released = Y();
  float speed = scroll->Velocity().y;
  EXPECT_GT(speed, 0);
  for (int i = 0; i < 60; ++i) runtime->RunFrame();
  EXPECT_GT(Y(), released);
  // One second later the speed has fallen by the deceleration rate (within a frame's step).
  EXPECT_NEAR(scroll->Velocity().y / speed, scroll->DecelerationRate(), 0.01);
  for (int i = 0; i < 600 && scroll->Velocity().y != 0; ++i) runtime->RunFrame();
  EXPECT_EQ(scroll->Velocity().y, 0);

  // A press stops the movement at once.
  scroll->SetVelocity({0, 500});
  InputQueue::PointerDown({270, 480});
  runtime->RunFrame();
  EXPECT_EQ(scroll->Velocity().y, 0);
  InputQueue::PointerUp({270, 480});
  runtime->RunFrame();
}

TEST_F(ScrollView, WithoutInertiaTheContentRestsOnRelease) {
  auto* scroll = MakeScroll(MovementType::Unrestricted, false);
  Drag(200, 10);
  float released = Y();
  for (int i = 0; i < 10; ++i) runtime->RunFrame();
  EXPECT_FLOAT_EQ(Y(), released);
  EXPECT_EQ(scroll->Velocity(), (Vector2{0, 0}));
}

// A scroll view is the finger's, not the game's: its own movement goes on while a full-screen
// ad stops scaled time.
TEST_F(ScrollView, OwnMovementRunsOnUnscaledTime) {
  struct Case {
    const char* name;
    MovementType movement;
    bool inertia;
    float dy;
  };
  const Case cases[] = {
      {"inertia after a fling", MovementType::Unrestricted, true, 200},
      {"the elastic spring-back past the top edge", MovementType::Elastic, false, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MakeScroll(c.movement, c.inertia);
    Time::SetTimeScale(0);
    Drag(c.dy, 10);
    float released = Y();
    for (int i = 0; i < 30; ++i) runtime->RunFrame();
    EXPECT_NE(Y(), released);
    if (c.movement == MovementType::Elastic) {
      EXPECT_NEAR(Y(), 0, 0.5);
    }
  }
}

TEST_F(ScrollView, NormalizedPositionRoundTrips) {
  auto* scroll = MakeScroll(MovementType::Clamped);
  std::vector<Vector2> changes;
  scroll->onValueChanged.AddListener([&](Vector2 v) { changes.push_back(v); });
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(Y(), 1200);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.25f);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FLOAT_EQ(changes[0].y, 0.25f);
  scroll->SetVerticalNormalizedPosition(0.25f);  // no movement, no event
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ScrollView, DerivedViewsReceiveTheDragThroughTheirOverrides) {
  auto* scroll = MakeScroll<HoldingScrollRect>(MovementType::Unrestricted);
  Drag(100);
  EXPECT_EQ(scroll->begins, 1);
  EXPECT_EQ(scroll->drags, 4);
  EXPECT_EQ(scroll->ends, 1);
  EXPECT_FLOAT_EQ(Y(), 0);
}

}  // namespace
}  // namespace platform
