// The snapping carousel through real drags: the direction of a swipe pages one picture, clamped
// at both ends; the glide on scaled time and its exact end; page changes from code and buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/fixed_scroll/page_dots.h"
#include "platform/time/time.h"
#include "tests/app/scrolling/scroll_fixture.h"

namespace {

using platform::Vector2;

class FixedScrollRectTest : public tessary_test::ScrollFixture {
 protected:
  // Rebuilt for every row of a table: a fresh run with the given layout.
  void Fresh(const Options& o = {}) {
    TearDown();
    SetUp();
    Build(o);
  }
};

TEST_F(FixedScrollRectTest, ASwipePagesOnePictureByItsDirectionClampedAtBothEnds) {
  struct Case {
    const char* name;
    int start;
    std::vector<Vector2> moves;  // pixels from the press, one a frame
    int page;
    std::vector<int> changes;  // OnNowChildChange after the start page was set
  };
  const Case cases[] = {
      {"left from the first shows the second", 0, {{-30, 0}, {-60, 0}}, 1, {1}},
      {"right at the first stays and glides back", 0, {{30, 0}, {60, 0}}, 0, {}},
      {"left at the last stays and glides back", 2, {{-30, 0}, {-60, 0}}, 2, {}},
      {"right from the last goes back one", 2, {{30, 0}, {60, 0}}, 1, {1}},
      {"a long swipe still pages only one", 0, {{-100, 0}, {-250, 0}}, 1, {1}},
      // Past the 10 px threshold and no further: as good as a long one.
      {"a swipe just past the threshold", 1, {{-11, 0}}, 2, {2}},
      {"a mostly upward swipe goes by its sideways sign", 1, {{5, 20}, {8, 60}}, 0, {0}},
      // No direction: the page stays, nothing divides by zero.
      {"a release at the press point", 1, {{-40, 0}, {0, 0}}, 1, {}},
      {"a tap under the threshold is no swipe", 1, {{-6, 0}}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    carousel->SetPage(c.start);
    carouselChanges.clear();
    Drag(kOnCarousel, c.moves);
    Settle();
    EXPECT_EQ(carousel->NowChild(), c.page);
    EXPECT_EQ(carouselChanges, c.changes);
    // The glide ends exactly on the picture's position.
    EXPECT_EQ(carouselContent->Rect().anchoredPosition,
              (Vector2{-kPictureWidth * static_cast<float>(c.page), 0}));
    EXPECT_FALSE(carousel->IsGliding());
  }
}

TEST_F(FixedScrollRectTest, TheGlideCoversItsShareEachFrameAndSnapsExactly) {
  struct Case {
    const char* name;
    Options options;
    float firstStep;  // share of the distance covered in the first frame
    int frames;       // frames until the snap: the first whose step lands within the limit
  };
  Options fast;
  fast.decelerationRate = 20;
  fast.minLerpedMagnitude = 4;
  Options noData;
  noData.carouselData = false;
  const Case cases[] = {
      // 600 (5/6)^n <= 0.5 first at n = 39.
      {"rate 10 within half a unit", {}, 1.0f / 6, 39},
      // 600 (2/3)^n <= 2 first at n = 15.
      {"rate 20 within two units", fast, 1.0f / 3, 15},
      {"no data component: the defaults", noData, 1.0f / 6, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.options);
    carousel->NextImage();
    Frames(1);
    EXPECT_NEAR(CarouselX(), -kPictureWidth * c.firstStep, 1e-3);
    for (int frame = 2; frame < c.frames; ++frame) Frames(1);
    EXPECT_TRUE(carousel->IsGliding());
    EXPECT_NE(CarouselX(), -kPictureWidth);
    Frames(1);
    EXPECT_FALSE(carousel->IsGliding());
    EXPECT_EQ(CarouselX(), -kPictureWidth);
  }
}

TEST_F(FixedScrollRectTest, TheGlideStandsStillWhileTimeIsStopped) {
  Build({});
  carousel->NextImage();
  Frames(3);
  float before = CarouselX();
  platform::Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(CarouselX(), before);
  EXPECT_TRUE(carousel->IsGliding());
  platform::Time::SetTimeScale(1);
  Settle();
  EXPECT_EQ(CarouselX(), -kPictureWidth);
}

TEST_F(FixedScrollRectTest, PageChangesFromCodeAndButtons) {
  using Op = std::function<void(UI::FixedScroll::FixedScrollRect&)>;
  struct Case {
    const char* name;
    int start;
    Op op;
    int page;
    std::vector<int> changes;
    bool glides;  // false: in place at once
  };
  const Case cases[] = {
      {"SetPage places at once", 0, [](auto& s) { s.SetPage(2); }, 2, {2}, false},
      {"SetPage to the current page raises nothing",
       2,
       [](auto& s) { s.SetPage(2); },
       2,
       {},
       false},
      // The index is taken although it has no position; the content stays.
      {"SetPage past the end", 1, [](auto& s) { s.SetPage(5); }, 5, {5}, false},
      {"SetPageWithLerp glides", 0, [](auto& s) { s.SetPageWithLerp(2); }, 2, {2}, true},
      {"SetPageWithLerp past the end does nothing",
       0,
       [](auto& s) { s.SetPageWithLerp(5); },
       0,
       {},
       false},
      {"NextImage", 0, [](auto& s) { s.NextImage(); }, 1, {1}, true},
      {"NextImage at the last does nothing", 2, [](auto& s) { s.NextImage(); }, 2, {}, false},
      {"PreviousImage", 2, [](auto& s) { s.PreviousImage(); }, 1, {1}, true},
      {"PreviousImage at the first does nothing",
       0,
       [](auto& s) { s.PreviousImage(); },
       0,
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    carousel->SetPage(c.start);
    carouselChanges.clear();
    Vector2 before = carouselContent->Rect().anchoredPosition;
    c.op(*carousel);
    EXPECT_EQ(carousel->NowChild(), c.page);
    EXPECT_EQ(carouselChanges, c.changes);
    bool hasPosition = c.page < 3;
    Vector2 target = hasPosition ? Vector2{-kPictureWidth * static_cast<float>(c.page), 0} : before;
    if (c.glides) {
      EXPECT_EQ(carouselContent->Rect().anchoredPosition, before) << "moves only in frames";
      Settle();
    }
    EXPECT_EQ(carouselContent->Rect().anchoredPosition, target);
  }
}

TEST_F(FixedScrollRectTest, PositionsCountActiveChildrenAndWaitForARecalculation) {
  Options o;
  o.picturesActive = {true, false, true};
  Build(o);
  // B is switched off: index 1 is C, whose content x is 300 + 1200.
  ASSERT_EQ(carousel->ChildPositions().size(), 2u);
  carousel->SetPage(1);
  EXPECT_EQ(CarouselX(), -2 * kPictureWidth);

  // A child switched on after the first frame has no position until asked for.
  pictures[1]->SetActive(true);
  Frames(2);
  EXPECT_EQ(carousel->ChildPositions().size(), 2u);
  carousel->NeedRecalculateChildPositions = true;
  Frames(1);
  EXPECT_FALSE(carousel->NeedRecalculateChildPositions);
  ASSERT_EQ(carousel->ChildPositions().size(), 3u);
  // The recalculation puts the current index (now B) in place at once.
  EXPECT_EQ(CarouselX(), -kPictureWidth);
}

TEST_F(FixedScrollRectTest, PageDotsFollowTheCurrentChildAndMayOutliveTheCarousel) {
  Build({});
  auto& scene = runtime->GetScene();
  // First among the canvas's children: the scene's teardown destroys the carousel before it.
  auto* row = scene.CreateObject("Dots", scene.Find("/Canvas"));
  row->SetSiblingIndex(0);
  auto* dots = scene.AddComponent<UI::FixedScroll::PageDots>(row);
  dots->fixedScrollRect = carousel;
  const platform::Color on{1, 1, 1, 1}, off{0, 0, 0, 1};
  dots->activeColor = on;
  dots->inactiveColor = off;
  for (int k = 0; k < 3; ++k)
    dots->dots.push_back(
        scene.AddComponent<platform::Image>(scene.CreateObject("Dot" + std::to_string(k), row)));
  auto colours = [&] {
    std::vector<bool> out;
    for (auto* dot : dots->dots) out.push_back(dot->GetColor() == on);
    return out;
  };
  carousel->SetPage(1);  // before the dots start: they show it when they do
  Frames(1);
  EXPECT_EQ(colours(), (std::vector<bool>{false, true, false}));
  Drag(kOnCarousel, {{-30, 0}, {-60, 0}});
  EXPECT_EQ(colours(), (std::vector<bool>{false, false, true}));
  carousel->SetPage(0);
  EXPECT_EQ(colours(), (std::vector<bool>{true, false, false}));
  // The carousel goes first; the dots must not reach back into it (ASan watches).
  runtime.reset();
}

}  // namespace
