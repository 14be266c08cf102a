// The linked scroll through real drags on a page that holds a carousel: the direction decides
// per drag whether the page moves or the carousel gets the drag; no link or a self link
// forwards nothing; every drag starts its forwarding afresh.
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/scrolling/scroll_fixture.h"

namespace {

using platform::Vector2;
using UI::LinkedScroll::NowScrollRectDragging;

class LinkedScrollRectTest : public tessary_test::ScrollFixture {
 protected:
  void Fresh(const Options& o = {}) {
    TearDown();
    SetUp();
    Build(o);
  }
};

TEST_F(LinkedScrollRectTest, TheDirectionDecidesWhichViewTheDragMoves) {
  struct Case {
    const char* name;
    Vector2 press;
    std::vector<Vector2> moves;      // pixels from the press, one a frame; released at the last
    NowScrollRectDragging decision;  // before the release
    int begins, drags, ends;         // what the carousel received
    int page;                        // the carousel's page after the release
    float pageY;                     // the page content's y after the release, in units
  };
  const Case cases[] = {
      // 9 and 5 px: past the event system's 10 px threshold, under 10 on either axis.
      {"under the limit on both axes moves nothing",
       kOnParagraph,
       {{-9, -5}},
       NowScrollRectDragging::Undetected,
       0,
       0,
       0,
       0,
       0},
      // Decided at 12 px; the carousel's begin-drag comes with the next event, then drags.
      {"sideways past the limit goes to the carousel",
       kOnParagraph,
       {{-9, -5}, {-12, -5}, {-20, -5}, {-40, -5}},
       NowScrollRectDragging::Linked,
       1,
       1,
       1,
       1,
       0},
      {"once linked, moving up later stays linked",
       kOnParagraph,
       {{-12, 0}, {-20, 0}, {-30, 40}, {-30, 80}},
       NowScrollRectDragging::Linked,
       1,
       2,
       1,
       1,
       0},
      // Released on the event after the decision: an end-drag without a begin-drag.
      {"released right after the decision",
       kOnParagraph,
       {{-9, -5}, {-12, -5}},
       NowScrollRectDragging::Linked,
       0,
       0,
       1,
       1,
       0},
      // Vertical is tested first and the limit counts as reached at exactly 10 px. The content
      // then follows from where the drag began (the first event), 50 px = 100 units up.
      {"10 up and 30 sideways in one event is the page's",
       kOnParagraph,
       {{30, 10}, {30, 60}},
       NowScrollRectDragging::This,
       0,
       0,
       0,
       0,
       100},
      {"straight up is the page's",
       kOnParagraph,
       {{0, 12}, {0, 40}},
       NowScrollRectDragging::This,
       0,
       0,
       0,
       0,
       56},
      // Starting on a picture the carousel is the drag handler itself: the page never moves.
      {"sideways on a picture is the carousel's",
       kOnCarousel,
       {{-20, 0}, {-40, 0}},
       NowScrollRectDragging::Undetected,
       1,
       2,
       1,
       1,
       0},
      {"upwards on a picture is the carousel's too",
       kOnCarousel,
       {{0, 20}, {0, 60}},
       NowScrollRectDragging::Undetected,
       1,
       2,
       1,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Drag(c.press, c.moves, false);
    EXPECT_EQ(linked->NowDragging(), c.decision);
    if (c.decision != NowScrollRectDragging::This) {
      EXPECT_EQ(PagePosition(), (Vector2{0, 0})) << "the page holds still";
    }
    platform::InputQueue::PointerUp(c.press + c.moves.back());
    Frames(1);
    EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::Undetected);
    EXPECT_EQ(carousel->begins, c.begins);
    EXPECT_EQ(carousel->drags, c.drags);
    EXPECT_EQ(carousel->ends, c.ends);
    Settle();
    EXPECT_EQ(carousel->NowChild(), c.page);
    EXPECT_EQ(CarouselX(), -kPictureWidth * static_cast<float>(c.page));
    EXPECT_FLOAT_EQ(PagePosition().y, c.pageY);
  }
}

TEST_F(LinkedScrollRectTest, NoLinkOrASelfLinkForwardsNothing) {
  struct Case {
    const char* name;
    Options options;
  };
  Options none;
  none.linkToCarousel = false;
  Options self;
  self.linkToItself = true;
  Options noData;
  noData.pageData = false;
  const Case cases[] = {{"no link", none}, {"a link to itself", self}, {"no data", noData}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.options);
    Drag(kOnParagraph, {{-12, 0}, {-20, 0}, {-40, 0}}, false);
    // The default limit of 10 px still decides.
    EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::Linked);
    platform::InputQueue::PointerUp(kOnParagraph + Vector2{-40, 0});
    Frames(1);
    EXPECT_EQ(PagePosition(), (Vector2{0, 0}));
    EXPECT_EQ(carousel->begins + carousel->drags + carousel->ends, 0);
    EXPECT_EQ(carousel->NowChild(), 0);
    EXPECT_TRUE(unhandled.empty());
  }
}

TEST_F(LinkedScrollRectTest, ADragCutOffMidwayLeavesTheNextOneAFreshBeginDrag) {
  Build({});
  Drag(kOnParagraph, {{-12, 0}, {-20, 0}, {-30, 0}}, false);
  ASSERT_EQ(carousel->begins, 1);
  // The page goes off mid-drag: it never gets its end-drag.
  page->SetActive(false);
  platform::InputQueue::PointerUp(kOnParagraph + Vector2{-30, 0});
  Frames(1);
  page->SetActive(true);
  Frames(1);
  EXPECT_EQ(linked->NowDragging(), NowScrollRectDragging::Linked);

  Drag(kOnParagraph, {{-12, 0}, {-20, 0}, {-30, 0}, {-45, 0}});
  EXPECT_EQ(carousel->begins, 2) << "the second drag begins on the carousel too";
  EXPECT_EQ(carousel->ends, 1);
  Settle();
  EXPECT_EQ(carousel->NowChild(), 1);
}

}  // namespace
