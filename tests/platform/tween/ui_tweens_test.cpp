// The tweens of UI properties: anchored x and y, group alpha, image fill.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/type_registry.h"
#include "platform/register_platform_types.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

using platform::Tweens;

namespace {

// Members are public because the case lambdas reach them through a UiTweens&, which protected
// access would refuse from within a derived test class.
class UiTweens : public ::testing::Test {
 public:
  void SetUp() override {
    platform::RegisterPlatformTypes(platform::TypeRegistry::Instance());
    runtime = std::make_unique<platform::Runtime>(clock);
    page = runtime->GetScene().CreateObject("Page");
    page->SetAnchoredPosition({100, 200});
    group = runtime->GetScene().AddComponent<platform::CanvasGroup>(page);
    image = runtime->GetScene().AddComponent<platform::Image>(page);
    image->SetFillAmount(0);
    // Uses up the first frame, which has no delta, so that each later frame advances time by 1/8
    // s.
    runtime->RunFrame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->RunFrame();
  }

  // Declared before the runtime that is built on it, so it is destroyed after it.
  platform::ManualClock clock{8};
  std::unique_ptr<platform::Runtime> runtime;
  platform::ScreenObject* page = nullptr;
  platform::CanvasGroup* group = nullptr;
  platform::Image* image = nullptr;
};

TEST_F(UiTweens, EachDrivesOnlyItsPropertyFromItsValueAtTheStart) {
  struct Case {
    const char* name;
    std::function<void(UiTweens&)> start;
    std::function<float(UiTweens&)> read;
    // Values expected after 1/2 s and after 1 s. For the fill, half of 1.2 is 0.6, still in range,
    // while the end value 1.2 is held at 1.
    float half, end;
  };
  // Over one second each; read at 1/2 s and at the end.
  Case cases[] = {
      {"anchored x, no snapping", [](UiTweens& t) { Tweens::AnchorPosX(*t.page, 101, 1); },
       [](UiTweens& t) { return t.page->Rect().anchoredPosition.x; }, 100.5f, 101},
      {"anchored y", [](UiTweens& t) { Tweens::AnchorPosY(*t.page, 0, 1); },
       [](UiTweens& t) { return t.page->Rect().anchoredPosition.y; }, 100, 0},
      {"group alpha", [](UiTweens& t) { Tweens::Fade(*t.group, 0, 1); },
       [](UiTweens& t) { return t.group->Alpha(); }, 0.5f, 0},
      // The image keeps its fill within 0..1: a target past 1 shows a full bar.
      {"image fill", [](UiTweens& t) { Tweens::FillAmount(*t.image, 1.2f, 1); },
       [](UiTweens& t) { return t.image->FillAmount(); }, 0.6f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left its property at its target, so all of them go back to known values
    // before the next tween takes its from-value.
    page->SetAnchoredPosition({100, 200});
    group->SetAlpha(1);
    image->SetFillAmount(0);
    c.start(*this);
    // One frame starts the tween at its from-value and four more make 1/2 s; the four after that
    // complete the second.
    Frames(5);
    EXPECT_FLOAT_EQ(c.read(*this), c.half);
    Frames(4);
    EXPECT_FLOAT_EQ(c.read(*this), c.end);
  }
}

TEST_F(UiTweens, MovingAPageMarksTheLayoutStaleOnlyAxisByAxis) {
  Tweens::AnchorPosX(*page, 300, 1);
  // The starting frame only shows the from-value, so the version is taken after it. The next frame
  // moves x by 200 / 8 = 25, from 100 to 125, and must raise the version.
  Frames(1);
  auto before = runtime->GetScene().LayoutVersion();
  Frames(1);
  EXPECT_GT(runtime->GetScene().LayoutVersion(), before);
  EXPECT_FLOAT_EQ(page->Rect().anchoredPosition.y, 200);

  // A tween that holds still (time scale 0) leaves the layout alone.
  platform::Time::SetTimeScale(0);
  before = runtime->GetScene().LayoutVersion();
  Frames(2);
  EXPECT_EQ(runtime->GetScene().LayoutVersion(), before);
  // The time scale is static state that outlives this fixture, so it is put back for later tests.
  // The check above is an EXPECT, which lets this line run even if it fails.
  platform::Time::SetTimeScale(1);
}

}  // namespace
