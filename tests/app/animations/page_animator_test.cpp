// The page animators on a small scene: the order of their events and switches, where pages
// slide or fade from, the playing window, and whether a page takes taps while it shows or hides.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/animations/overlay_page_animator.h"
#include "app/ui/animations/register_animation_types.h"
#include "app/ui/animations/simple_page_animator.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/core/unhandled_errors.h"
#include "platform/input/input_queue.h"
#include "platform/register_platform_types.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_layout.h"

using platform::Vector2;
using UI::Animations::BasePageAnimator;

namespace {

std::vector<std::string>* g_trace = nullptr;

// Records its page being switched on and off, in the same trace as the animator's events.
struct PageProbe : platform::Component {
  std::string tag;
  void Describe(platform::Describer& d) override { d.Field("tag", tag); }
  void OnEnable() override { g_trace->push_back(tag + ":on"); }
  void OnDisable() override { g_trace->push_back(tag + ":off"); }
};

// Every page fills the screen and has a button in its middle. The slide shows from 400 below
// and hides to the upper right, x linearly and y with flat tangents; the fade goes 0 -> 1 -> 0;
// every animation lasts one second except the instant page's.
constexpr const char* kScene = R"({
  "format": 1,
  "assets": {
    "curves": { "linear": [[0, 0, 1, 1], [1, 1, 1, 1]], "smooth": [[0, 0], [1, 1]] },
    "objects": {
      "slide": { "type": "UI.Animations.AnchoredPositionAnimationParameters", "fields": {
        "showAnimationParameters": { "animationStartPosition": [0, -400], "duration": 1,
          "animationXPositionCurve": "$linear", "animationYPositionCurve": "$linear",
          "animationEndPosition": [0, 0] },
        "hideAnimationParameters": { "animationStartPosition": [0, 0], "duration": 1,
          "animationXPositionCurve": "$linear", "animationYPositionCurve": "$smooth",
          "animationEndPosition": [300, 400] } } },
      "instant": { "type": "UI.Animations.AnchoredPositionAnimationParameters", "fields": {
        "showAnimationParameters": { "animationStartPosition": [0, 0],
          "animationEndPosition": [0, 0] },
        "hideAnimationParameters": { "animationStartPosition": [0, 0],
          "animationEndPosition": [0, 0] } } },
      "fade": { "type": "UI.Animations.CanvasGroupAnimationParametes", "fields": {
        "showAnimationParameters": { "animationStartAlpha": 0, "duration": 1,
          "animationAlphaCurve": "$linear", "animationEndAlpha": 1 },
        "hideAnimationParameters": { "animationStartAlpha": 1, "duration": 1,
          "animationAlphaCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "animationEndAlpha": 0 } } }
    }
  },
  "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Slide", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      "components": [ { "type": "CanvasGroup" },
        { "type": "UI.Animations.SimplePageAnimator", "fields": { "animations": "$slide" } },
        { "type": "Test.PageProbe", "fields": { "tag": "slide" } } ],
      "children": [ { "name": "Button", "components": [ { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "Fade", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      "components": [ { "type": "CanvasGroup" },
        { "type": "UI.Animations.OverlayPageAnimator", "fields": { "animations": "$fade" } },
        { "type": "Test.PageProbe", "fields": { "tag": "fade" } } ] },
    { "name": "Instant", "components": [ { "type": "CanvasGroup" },
        { "type": "UI.Animations.SimplePageAnimator", "fields": { "animations": "$instant" } },
        { "type": "Test.PageProbe", "fields": { "tag": "instant" } } ] },
    { "name": "Kept", "rect": { "anchoredPosition": [5, 6] },
      "components": [ { "type": "CanvasGroup", "fields": { "alpha": 0.3 } },
        { "type": "UI.Animations.SimplePageAnimator",
          "fields": { "animations": "$slide", "DisableOnInitialize": false } },
        { "type": "Test.PageProbe", "fields": { "tag": "kept" } } ] },
    { "name": "Bare", "components": [
        { "type": "UI.Animations.OverlayPageAnimator", "fields": { "animations": "$fade" } } ] }
  ] } ]
})";

class PageAnimatorTest : public ::testing::Test {
 public:
  void SetUp() override {
    g_trace = &trace;
    platform::Log::SetQuiet(true);
    platform::UnhandledErrors::SetHandler([this](std::exception_ptr e, const std::string&) {
      errors.push_back(platform::UnhandledErrors::Describe(e).second);
    });
    platform::RegisterPlatformTypes(platform::TypeRegistry::Instance());
    UI::Animations::RegisterAnimationTypes(platform::TypeRegistry::Instance());
    platform::TypeRegistry::Instance().Register<PageProbe>("Test.PageProbe");
    runtime = std::make_unique<platform::Runtime>(clock);
    platform::EventSystem::Install(*runtime);
    platform::SceneLoader::LoadJson(platform::Json::parse(kScene), "pages.json",
                                    runtime->GetScene());
    slide = Animator<UI::Animations::SimplePageAnimator>("Slide");
    fade = Animator<UI::Animations::OverlayPageAnimator>("Fade");
    instant = Animator<UI::Animations::SimplePageAnimator>("Instant");
    kept = Animator<UI::Animations::SimplePageAnimator>("Kept");
    for (BasePageAnimator* a : std::vector<BasePageAnimator*>{slide, fade, instant, kept}) {
      a->Initialize();
      Listen(*a);
    }
    button = runtime->GetScene().Find("/Canvas/Slide/Button");
    listening.push_back(
        button->GetComponent<platform::Button>()->onClick.AddListener([this] { ++clicks; }));
    Frames(1);  // the first frame has no delta; from here on each frame is 1/8 s
    trace.clear();
  }
  void TearDown() override {
    runtime.reset();
    platform::UnhandledErrors::SetHandler(nullptr);
    platform::Log::SetQuiet(false);
    g_trace = nullptr;
  }

  template <class T>
  T* Animator(const std::string& page) {
    return runtime->GetScene().Find("/Canvas/" + page)->GetComponent<T>();
  }
  void Listen(BasePageAnimator& a) {
    std::string tag = a.GetComponent<PageProbe>()->tag;
    listening.push_back(
        a.OnShowAnimationStart.AddListener([this, tag] { trace.push_back(tag + ":showStart"); }));
    listening.push_back(
        a.OnShowAnimationEnd.AddListener([this, tag] { trace.push_back(tag + ":showEnd"); }));
    listening.push_back(
        a.OnHideAnimationStart.AddListener([this, tag] { trace.push_back(tag + ":hideStart"); }));
    listening.push_back(
        a.OnHideAnimationEnd.AddListener([this, tag] { trace.push_back(tag + ":hideEnd"); }));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->RunFrame();
  }
  // What has been traced since the last call.
  std::vector<std::string> Take() { return std::exchange(trace, {}); }
  static Vector2 Position(const BasePageAnimator& a) { return a.Object()->Rect().anchoredPosition; }
  static platform::CanvasGroup& GroupOf(const BasePageAnimator& a) {
    return *a.GetComponent<platform::CanvasGroup>();
  }
  // A tap in the middle of the slide page's button, wherever the button is now.
  bool TapButton() {
    auto r = platform::RectTransforms::WorldRect(*button);
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    int before = clicks;
    platform::InputQueue::PointerDown(centre);
    platform::InputQueue::PointerUp(centre);
    Frames(1);
    return clicks > before;
  }

  platform::ManualClock clock{8};
  std::unique_ptr<platform::Runtime> runtime;
  std::vector<std::string> trace;
  std::vector<std::string> errors;
  UI::Animations::SimplePageAnimator* slide = nullptr;
  UI::Animations::OverlayPageAnimator* fade = nullptr;
  UI::Animations::SimplePageAnimator* instant = nullptr;
  UI::Animations::SimplePageAnimator* kept = nullptr;
  platform::ScreenObject* button = nullptr;
  int clicks = 0;
  std::vector<platform::ScopedConnection> listening;
};

using Trace = std::vector<std::string>;

TEST_F(PageAnimatorTest, InitializeSwitchesPagesOffUnlessTheSceneSaysNot) {
  EXPECT_FALSE(slide->Object()->ActiveSelf());
  EXPECT_FALSE(fade->Object()->ActiveSelf());
  EXPECT_TRUE(kept->Object()->ActiveSelf());
  EXPECT_EQ(Position(*kept), (Vector2{5, 6}));
  EXPECT_FLOAT_EQ(GroupOf(*kept).Alpha(), 0.3f);
  EXPECT_FALSE(kept->IsNowPlayingAnyAnimation());
}

TEST_F(PageAnimatorTest, EventOrderOfEveryTransition) {
  struct Step {
    std::function<void(PageAnimatorTest&)> act;
    Trace expected;
  };
  auto show = [](PageAnimatorTest& t) { t.slide->Show(); };
  auto hide = [](PageAnimatorTest& t) { t.slide->Hide(); };
  auto frames = [](int n) { return [n](PageAnimatorTest& t) { t.Frames(n); }; };
  const Step steps[] = {
      {show, {"slide:on", "slide:showStart"}},
      {frames(8), {}},
      {frames(1), {"slide:showEnd"}},  // one second after the sequence started
      {hide, {"slide:hideStart"}},
      {frames(3), {}},
      // Show while hiding: the hide ends inside the call, its page goes off and on again.
      {show, {"slide:hideEnd", "slide:off", "slide:on", "slide:showStart"}},
      {frames(3), {}},
      // Show again while showing: the first show's end comes from the second call.
      {show, {"slide:showEnd", "slide:showStart"}},
      // Hide right after Show: the show's end comes before the hide's start.
      {hide, {"slide:showEnd", "slide:hideStart"}},
      {frames(9), {"slide:hideEnd", "slide:off"}},
      {frames(20), {}},
  };
  int i = 0;
  for (const auto& step : steps) {
    step.act(*this);
    EXPECT_EQ(Take(), step.expected) << "step " << i;
    ++i;
  }
}

TEST_F(PageAnimatorTest, ZeroDurationEndsAtTheNextTweenUpdate) {
  instant->Show();
  EXPECT_EQ(Take(), (Trace{"instant:on", "instant:showStart"}));
  EXPECT_TRUE(instant->IsNowPlayingAnyAnimation());
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"instant:showEnd"}));
  instant->Hide();
  EXPECT_EQ(Take(), (Trace{"instant:hideStart"}));
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"instant:hideEnd", "instant:off"}));
}

TEST_F(PageAnimatorTest, PlayingFromShowOrHideUntilTheEndEvent) {
  std::vector<bool> inEndEvents;
  listening.push_back(slide->OnShowAnimationEnd.AddListener(
      [&] { inEndEvents.push_back(slide->IsNowPlayingAnyAnimation()); }));
  listening.push_back(slide->OnHideAnimationEnd.AddListener(
      [&] { inEndEvents.push_back(slide->IsNowPlayingAnyAnimation()); }));
  EXPECT_FALSE(slide->IsNowPlayingAnyAnimation());  // Initialize's empty sequence has ended
  slide->Show();
  EXPECT_TRUE(slide->IsNowPlayingAnyAnimation());
  Frames(9);
  EXPECT_FALSE(slide->IsNowPlayingAnyAnimation());
  slide->Hide();
  EXPECT_TRUE(slide->IsNowPlayingAnyAnimation());
  Frames(9);
  EXPECT_FALSE(slide->IsNowPlayingAnyAnimation());
  EXPECT_EQ(inEndEvents, (std::vector<bool>{false, false}));
}

TEST_F(PageAnimatorTest, SlidesFromTheStartValuesEachAxisWithItsCurve) {
  slide->Show();
  EXPECT_EQ(Position(*slide), (Vector2{0, -400}));
  Frames(5);  // start + 1/2 s
  EXPECT_EQ(Position(*slide), (Vector2{0, -200}));
  Frames(4);
  EXPECT_EQ(Position(*slide), (Vector2{0, 0}));

  slide->Hide();
  Frames(3);  // start + 1/4 s: x linear, y on flat tangents (3s^2 - 2s^3)
  EXPECT_FLOAT_EQ(Position(*slide).x, 75);
  EXPECT_FLOAT_EQ(Position(*slide).y, 62.5f);

  // Show from where the hide had reached: the hide jumps to its end (as its end event sees),
  // then the show starts over from its own start values.
  Vector2 atHideEnd;
  listening.push_back(slide->OnHideAnimationEnd.AddListener([&] { atHideEnd = Position(*slide); }));
  slide->Show();
  EXPECT_EQ(atHideEnd, (Vector2{300, 400}));
  EXPECT_EQ(Position(*slide), (Vector2{0, -400}));
  Frames(1);
  EXPECT_EQ(Position(*slide), (Vector2{0, -400}));
  Frames(2);
  EXPECT_EQ(Position(*slide), (Vector2{0, -300}));
  EXPECT_FLOAT_EQ(GroupOf(*slide).Alpha(), 1);  // sliding leaves opacity alone
}

TEST_F(PageAnimatorTest, FadesFromTheStartValueWithoutMoving) {
  fade->Object()->SetAnchoredPosition({7, 8});
  fade->Show();
  EXPECT_FLOAT_EQ(GroupOf(*fade).Alpha(), 0);
  Frames(5);
  EXPECT_FLOAT_EQ(GroupOf(*fade).Alpha(), 0.5f);
  fade->Hide();  // the show jumps to 1, the hide sets 1 again and fades out
  EXPECT_FLOAT_EQ(GroupOf(*fade).Alpha(), 1);
  Frames(3);
  EXPECT_FLOAT_EQ(GroupOf(*fade).Alpha(), 0.75f);
  Frames(6);
  EXPECT_FLOAT_EQ(GroupOf(*fade).Alpha(), 0);
  EXPECT_FALSE(fade->Object()->ActiveSelf());
  EXPECT_EQ(Position(*fade), (Vector2{7, 8}));
}

TEST_F(PageAnimatorTest, InputOnFromTheShowsStartOffFromTheHidesStart) {
  std::vector<bool> duringShowStart;
  listening.push_back(slide->OnShowAnimationStart.AddListener(
      [&] { duringShowStart.push_back(GroupOf(*slide).BlocksRaycasts()); }));
  slide->Show();
  // Initialize's listener turned input off; Show turns it on after every listener.
  EXPECT_EQ(duringShowStart, (std::vector<bool>{false}));
  EXPECT_TRUE(GroupOf(*slide).BlocksRaycasts());

  Frames(3);
  EXPECT_TRUE(TapButton()) << "a page takes taps while it slides in";
  Frames(6);
  EXPECT_TRUE(TapButton());

  slide->Hide();
  EXPECT_FALSE(GroupOf(*slide).BlocksRaycasts());
  Frames(2);
  EXPECT_FALSE(TapButton()) << "a page being hidden takes no taps";
  Frames(9);
  EXPECT_FALSE(slide->Object()->ActiveSelf());
  EXPECT_FALSE(TapButton());
}

TEST_F(PageAnimatorTest, APageWithoutAGroupFailsWhenShown) {
  auto* bare = Animator<UI::Animations::OverlayPageAnimator>("Bare");
  bare->Initialize();
  EXPECT_FALSE(bare->Object()->ActiveSelf());
  EXPECT_THROW(bare->Show(), platform::InvalidOperationError);
  EXPECT_TRUE(bare->Object()->ActiveSelf());  // it got as far as switching the page on
}

}  // namespace
