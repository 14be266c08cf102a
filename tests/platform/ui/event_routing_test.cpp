// Pointer routing: what the event system hits, and which handler hears press, release, click and
// drag. The frame table in event_system.h is replayed step by step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/input/input.h"
#include "platform/input/input_queue.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/register_ui_types.h"
#include "platform/ui/scroll_rect.h"

namespace platform {
namespace {

using Log = std::vector<std::string>;

// Uses the stream's default number format, so whole values print without decimals, as in "(6,8)".
// The expected log strings rely on exactly this form.
std::string Point(Vector2 v) {
  std::ostringstream out;
  out << "(" << v.x << "," << v.y << ")";
  return out.str();
}

// Hears everything and writes it down.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Null until the fixture's Add sets it. Write dereferences it unchecked, so the component has to
  // be added through that helper before any event reaches it.
  Log* log = nullptr;
  void OnPointerDown(PointerEventData&) override { Write("down"); }
  void OnPointerUp(PointerEventData&) override { Write("up"); }
  void OnPointerClick(PointerEventData&) override { Write("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Write("init"); }
  // Logs the press point next to the current one, which shows that a drag begun at the threshold
  // still knows where it started.
  void OnBeginDrag(PointerEventData& e) override {
    Write("begin " + Point(e.position) + " press " + Point(e.pressPosition));
  }
  void OnDrag(PointerEventData& e) override {
    Write("drag " + Point(e.position) + " delta " + Point(e.delta));
  }
  void OnEndDrag(PointerEventData& e) override { Write("end " + Point(e.position)); }

 private:
  // The object's name comes first, so one shared log can tell several recorders apart, as in "T
  // down".
  void Write(const std::string& what) { log->push_back(Object()->Name() + " " + what); }
};

// Takes drags only, like a scroll view.
class DragOnly : public Component,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  Log* log = nullptr;
  // Kept out of the log so that the expected lines stay short; a test compares it directly.
  Vector2 lastPress;
  void OnBeginDrag(PointerEventData& e) override {
    lastPress = e.pressPosition;
    log->push_back(Object()->Name() + " begin");
  }
  void OnDrag(PointerEventData& e) override {
    log->push_back(Object()->Name() + " drag " + Point(e.delta));
  }
  void OnEndDrag(PointerEventData&) override { log->push_back(Object()->Name() + " end"); }
};

// Switches its own object off when pressed.
class HidesOnDown : public Component, public IPointerDownHandler, public IPointerClickHandler {
 public:
  int clicks = 0;
  // Runs in the middle of the press, so the event system is left with a target that became
  // inactive during its own handler.
  void OnPointerDown(PointerEventData&) override { Object()->SetActive(false); }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// The screen is the reference resolution, so UI units are pixels here.
class EventRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes(TypeRegistry::Instance());
    canvas = scene.CreateObject("Canvas");
    scene.AddComponent(canvas, std::make_unique<Canvas>(), "Canvas");
  }

  // A box centred at `centre`: pixels on the canvas, or from the parent's bottom-left corner.
  ScreenObject* Box(const char* name, ScreenObject* parent, Vector2 centre, Vector2 size,
                    bool image = true) {
    // A null parent means the canvas.
    ScreenObject* o = scene.CreateObject(name, parent ? parent : canvas);
    // Rect() is edited as a copy here, so the changes count only once SetRect is called.
    RectTransform rt = o->Rect();
    // Both anchors at the parent's lower left corner and a pivot in the middle turn
    // anchoredPosition into the centre of the box. For example, {300, 300} in a 600 by 600 parent
    // centred at (540, 960) lands on (540, 960) again.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    o->SetRect(rt);
    // Without an image the box has no graphic to be hit; tests use this for plain containers and
    // for the collider case.
    if (image) scene.AddComponent<Image>(o);
    return o;
  }
  template <class T>
  T* Add(ScreenObject* o) {
    auto* c = static_cast<T*>(scene.AddComponent(o, std::make_unique<T>(), "Test"));
    // Compiles to nothing for components without a `log` member, such as HidesOnDown, so one
    // helper serves them all.
    if constexpr (requires { c->log; }) c->log = &log;
    return c;
  }
  // The listener keeps `label` as a bare pointer, so pass a string literal or something else that
  // outlives the button.
  Button* AddButton(ScreenObject* o, const char* label) {
    auto* b = scene.AddComponent<Button>(o);
    b->onClick.AddListener([this, label] { log.push_back(std::string(label) + " clicked"); });
    return b;
  }
  void Tap(Vector2 p) {
    system.PointerDown(p);
    system.PointerUp(p);
  }

  // Must stay declared before `system`, which is built from it.
  Scene scene;
  EventSystem system{scene};
  ScreenObject* canvas = nullptr;
  Log log;
};

// Replays pointer steps against a single 400 by 400 target and compares the log after each step.
// All scenarios share one event system, so each must end with a release, or the next would begin
// with a pointer still held.
TEST_F(EventRouting, FrameTable) {
  Box("T", nullptr, {540, 960}, {400, 400});
  Add<Recorder>(scene.Find("/Canvas/T"));
  enum Kind { Down, Move, Up };
  struct Step {
    Kind kind;
    Vector2 at;
    // What this one step adds, not the log so far. An empty list demands silence.
    Log expected;
  };
  struct Scenario {
    const char* name;
    std::vector<Step> steps;
  };
  // A drag begins at a distance of 10 from the press: 9.9 still clicks, and so does (6, 7), which
  // is about 9.2. The first drag's delta counts from the last pointer position, not from the
  // press, so going from 549 to 550 gives (1,0) although the pointer is 10 away. On release, "up"
  // comes first, followed by either the click or the end of the drag, not both.
  const Scenario scenarios[] = {
      {"tap", {{Down, {540, 960}, {"T down", "T init"}}, {Up, {540, 960}, {"T up", "T click"}}}},
      {"a wobble under the threshold still clicks",
       {{Down, {540, 960}, {"T down", "T init"}},
        {Move, {546, 967}, {}},
        {Up, {546, 967}, {"T up", "T click"}}}},
      {"the threshold counts as distance, not per axis: (6, 8) is 10 px",
       {{Down, {540, 960}, {"T down", "T init"}},
        {Move, {546, 968}, {"T begin (546,968) press (540,960)", "T drag (546,968) delta (6,8)"}},
        {Up, {546, 968}, {"T up", "T end (546,968)"}}}},
      {"moves under the threshold, released there",
       {{Down, {540, 960}, {"T down", "T init"}},
        {Move, {545, 960}, {}},
        {Move, {549.9f, 960}, {}},
        {Up, {549.9f, 960}, {"T up", "T click"}}}},
      {"the threshold itself starts a drag, which then follows every move",
       {{Down, {540, 960}, {"T down", "T init"}},
        {Move, {549, 960}, {}},
        {Move, {550, 960}, {"T begin (550,960) press (540,960)", "T drag (550,960) delta (1,0)"}},
        {Move, {560, 970}, {"T drag (560,970) delta (10,10)"}},
        {Up, {560, 970}, {"T up", "T end (560,970)"}}}},
      {"back under the threshold after a drag: no click",
       {{Down, {540, 960}, {"T down", "T init"}},
        {Move, {600, 960}, {"T begin (600,960) press (540,960)", "T drag (600,960) delta (60,0)"}},
        {Move, {540, 960}, {"T drag (540,960) delta (-60,0)"}},
        {Up, {540, 960}, {"T up", "T end (540,960)"}}}},
      {"a release away from the last move is a move there first",
       {{Down, {540, 960}, {"T down", "T init"}},
        {Up,
         {540, 990},
         {"T begin (540,990) press (540,960)", "T drag (540,990) delta (0,30)", "T up",
          "T end (540,990)"}}}},
      {"press outside every target: nothing",
       {{Down, {10, 10}, {}}, {Move, {100, 10}, {}}, {Up, {540, 960}, {}}}},
  };
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.name);
    for (size_t i = 0; i < s.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = s.steps[i];
      // Cleared before each step, so an event arriving one step early or late fails at that step.
      log.clear();
      if (step.kind == Down) system.PointerDown(step.at);
      if (step.kind == Move) system.PointerMove(step.at);
      if (step.kind == Up) system.PointerUp(step.at);
      EXPECT_EQ(log, step.expected);
    }
    // The last scenario presses outside the target and releases over it; that too must leave
    // nothing pressed.
    EXPECT_FALSE(system.IsPressed());
  }
}

TEST_F(EventRouting, TopmostTargetTakesThePress) {
  ScreenObject* back = Box("Back", nullptr, {540, 960}, {600, 600});
  ScreenObject* front = Box("Front", nullptr, {540, 960}, {200, 200});
  // Back's lower left corner is (240, 660), so the badge is centred at (540, 960), right under
  // Front.
  ScreenObject* badge = Box("Badge", back, {300, 300}, {50, 50});  // child of Back, drawn over it
  AddButton(back, "back");
  AddButton(front, "front");
  AddButton(badge, "badge");

  Tap({540, 960});  // Front is the later sibling, over Back and Back's badge
  // Inside Back, which covers 240 to 840 by 660 to 1260, but clear of Front and the badge.
  Tap({300, 700});  // only Back
  EXPECT_EQ(log, (Log{"front clicked", "back clicked"}));

  // A graphic that ignores the pointer lets it through to what lies below.
  log.clear();
  // Only the image stops taking the pointer; Front and its button stay active. The next hit is the
  // badge, a child drawn over Back, and not Back itself.
  front->GetComponent<Image>()->SetRaycastTarget(false);
  Tap({540, 960});
  EXPECT_EQ(log, (Log{"badge clicked"}));
  EXPECT_EQ(system.Raycast({540, 960}), badge);

  // An inactive object takes nothing.
  log.clear();
  badge->SetActive(false);
  Tap({540, 960});
  EXPECT_EQ(log, (Log{"back clicked"}));
}

TEST_F(EventRouting, GroupsBlockOrLetThrough) {
  ScreenObject* below = Box("Below", nullptr, {540, 960}, {400, 400});
  // Has no image, so the page takes no press on its own; what is tested is how its group affects
  // the button inside.
  ScreenObject* page = Box("Page", nullptr, {540, 960}, {400, 400}, false);
  // Fills the whole page and lies exactly over Below, so each tap has both buttons under it and
  // the log tells which one got it.
  ScreenObject* button = Box("Button", page, {200, 200}, {400, 400});
  AddButton(below, "below");
  AddButton(button, "button");
  auto* group = scene.AddComponent<CanvasGroup>(page);

  // Blocking decides whether the button is hit at all, and interactable decides whether a hit
  // button fires. That is why the third case logs nothing: Below is covered, and the button that
  // covers it is disabled.
  struct Case {
    bool blocks;
    bool interactable;
    Log expected;
  };
  const Case cases[] = {
      {true, true, {"button clicked"}},
      {false, true, {"below clicked"}},
      // Not interactable but blocking: the press is taken and nothing fires.
      {true, false, {}},
      {false, false, {"below clicked"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.blocks) + std::to_string(c.interactable));
    group->SetBlocksRaycasts(c.blocks);
    group->SetInteractable(c.interactable);
    log.clear();
    Tap({540, 960});
    EXPECT_EQ(log, c.expected);
  }

  // A group below that ignores its parents takes input again inside a non-blocking page.
  group->SetBlocksRaycasts(false);
  group->SetInteractable(true);
  auto* inner = scene.AddComponent<CanvasGroup>(button);
  // The page's group still lets the pointer through, yet the button is hit again, because its own
  // group no longer looks at the one above.
  inner->SetIgnoreParentGroups(true);
  log.clear();
  Tap({540, 960});
  EXPECT_EQ(log, (Log{"button clicked"}));
}

TEST_F(EventRouting, DragGoesToTheNearestDragHandlerUpTheTree) {
  ScreenObject* list = Box("List", nullptr, {540, 960}, {800, 800});
  // The row lies at the list's centre, so a press at (540, 960) hits the row and its button, while
  // only the list above it handles drags.
  ScreenObject* row = Box("Row", list, {400, 400}, {800, 100});
  auto* scroller = Add<DragOnly>(list);
  AddButton(row, "row");

  system.PointerDown({540, 960});
  // 40 px is past the threshold, so the list gets its begin and its first drag from this one move.
  // The release later gives no "row clicked", as the drag has used up the press.
  system.PointerMove({540, 1000});
  system.PointerMove({540, 1010});
  system.PointerUp({540, 1010});
  EXPECT_EQ(log, (Log{"List begin", "List drag (0,40)", "List drag (0,10)", "List end"}));
  // The handler is told the original press point and not the place where the threshold was
  // crossed.
  EXPECT_EQ(scroller->lastPress, (Vector2{540, 960}));

  // The same press without the drag clicks the row.
  log.clear();
  Tap({540, 960});
  EXPECT_EQ(log, (Log{"row clicked"}));
}

TEST_F(EventRouting, NoDragHandlerMeansMovingPastTheThresholdCancelsTheClick) {
  ScreenObject* button = Box("Button", nullptr, {540, 960}, {400, 400});
  AddButton(button, "button");
  system.PointerDown({540, 960});
  // Moves 60 px away and then back to the press point. The release is over the button again, so
  // the missing click shows that passing the threshold once is remembered, even with no one to
  // receive a drag.
  system.PointerMove({600, 960});
  system.PointerMove({540, 960});
  system.PointerUp({540, 960});
  EXPECT_TRUE(log.empty());

  // Released over another element: no click either.
  ScreenObject* other = Box("Other", nullptr, {900, 960}, {100, 100});
  AddButton(other, "other");
  system.PointerDown({540, 960});
  // The target under the release was never pressed, and the pressed one is no longer under the
  // pointer, so neither button may click.
  system.PointerUp({900, 960});
  EXPECT_TRUE(log.empty());
}

TEST_F(EventRouting, CollidersTakeInputWhileEnabled) {
  ScreenObject* ad = Box("Ad", nullptr, {540, 960}, {300, 300}, false);
  AddButton(ad, "ad");
  // The box was made without an image, so the collider alone makes it hittable.
  auto* collider = scene.AddComponent<BoxCollider>(ad);
  Tap({540, 960});
  collider->SetEnabled(false);
  Tap({540, 960});
  // One entry for two taps: the second came after the collider was disabled, although the object
  // and its button were still active.
  EXPECT_EQ(log, (Log{"ad clicked"}));
}

TEST_F(EventRouting, ScrollContentIsCutOffAtTheViewport) {
  // Covers the whole screen, so a tap that the scroll view does not take shows up as "below
  // clicked".
  ScreenObject* below = Box("Below", nullptr, {540, 960}, {1080, 1920});
  AddButton(below, "below");
  ScreenObject* view = Box("View", nullptr, {540, 960}, {400, 400});
  auto* scroll = scene.AddComponent<ScrollRect>(view);
  // Much taller than the 400 high view, so part of it reaches beyond the view on both sides.
  ScreenObject* content = Box("Content", view, {200, 200}, {400, 2000}, false);
  scroll->SetContent(content);
  // Content coordinates: its bottom-left is (200 - 200, 200 - 1000) in the view's units.
  ScreenObject* inside = Box("Inside", content, {200, 1000}, {100, 100});
  // World centre (540, 1460), while the view ends at 1160. The sibling above at height 1000 lands
  // on (540, 960), the middle of the view.
  ScreenObject* outside = Box("Outside", content, {200, 1500}, {100, 100});
  AddButton(inside, "inside");
  AddButton(outside, "outside");

  Rect outsideRect = RectTransforms::WorldRect(*outside);
  // Guards the setup: if the box were inside the view, the second tap would prove nothing about
  // clipping.
  ASSERT_FALSE(RectTransforms::WorldRect(*view).Contains(outsideRect.Center()));
  Tap(RectTransforms::WorldRect(*inside).Center());
  Tap(outsideRect.Center());
  EXPECT_EQ(log, (Log{"inside clicked", "below clicked"}));
}

// A viewport of its own inside the view cuts off only that view's content; content of a view
// without clipping beside it stays reachable.
TEST_F(EventRouting, AViewportInsideItsViewCutsOffOnlyItsContent) {
  // Spans 460 to 1460 in height, while the viewport below covers only 760 to 1160. The space
  // between the two is what this test is about.
  ScreenObject* view = Box("View", nullptr, {300, 960}, {400, 1000});
  auto* scroll = scene.AddComponent<ScrollRect>(view);
  ScreenObject* port = Box("Port", view, {200, 500}, {400, 400});
  ScreenObject* content = Box("Content", port, {200, 200}, {400, 2000}, false);
  scroll->SetContent(content);
  // From here the viewport, not the view's own rectangle, is the limit for the content.
  scroll->SetViewport(port);
  // Inside the view's rectangle, but above its viewport.
  ScreenObject* cut = Box("Cut", content, {200, 1300}, {100, 100});
  AddButton(cut, "cut");
  ScreenObject* other = Box("Other", nullptr, {800, 960}, {200, 200});
  // Centred at (800, 1260), above the top edge of its parent at 1060. The parent has no scroll
  // rect, so sticking out does not make it unreachable.
  ScreenObject* loose = Box("Loose", other, {100, 400}, {100, 100});
  AddButton(loose, "loose");

  // The cut box is centred at (300, 1260): within the view but above the viewport. Clipping by the
  // view's rectangle alone would let this tap click it.
  ASSERT_TRUE(RectTransforms::WorldRect(*view).Contains(RectTransforms::WorldRect(*cut).Center()));
  Tap(RectTransforms::WorldRect(*cut).Center());
  Tap(RectTransforms::WorldRect(*loose).Center());
  EXPECT_EQ(log, (Log{"loose clicked"}));
}

TEST_F(EventRouting, AHandlerThatSwitchesItselfOffEndsItsPressSafely) {
  ScreenObject* popup = Box("Popup", nullptr, {540, 960}, {400, 400});
  auto* hides = Add<HidesOnDown>(popup);
  system.PointerDown({540, 960});
  EXPECT_FALSE(popup->ActiveInHierarchy());
  // The pressed object is inactive by now. The release must still be accepted, and it must not
  // turn into a click.
  system.PointerUp({540, 960});
  EXPECT_EQ(hides->clicks, 0);
}

// The whole path a host uses: raw input into the queue, the frame's input state, routing.
class InputThroughFrames : public ::testing::Test {
 protected:
  // Installing the event system on the runtime lets RunFrame route the queued input, so these
  // tests do not call the event system's pointer methods themselves. The button keeps its default
  // centred position and covers 390 to 690 by 810 to 1110.
  void SetUp() override {
    RegisterUiTypes(TypeRegistry::Instance());
    runtime = std::make_unique<Runtime>(clock);
    EventSystem::Install(*runtime);
    Scene& scene = runtime->GetScene();
    ScreenObject* canvas = scene.CreateObject("Canvas");
    scene.AddComponent(canvas, std::make_unique<Canvas>(), "Canvas");
    ScreenObject* button = scene.CreateObject("Button", canvas);
    button->SetSizeDelta({300, 300});
    scene.AddComponent<Image>(button);
    scene.AddComponent<Button>(button)->onClick.AddListener([this] { ++clicks; });
  }
  // Ends the runtime, and with it the button whose listener points at this fixture, while the
  // fixture is still whole.
  void TearDown() override { runtime.reset(); }

  // Declared before `runtime`, which is built from it.
  ManualClock clock{60};
  std::unique_ptr<Runtime> runtime;
  int clicks = 0;
};

TEST_F(InputThroughFrames, ATapInOneFrameClicksAndCountsAsAPressOfThatFrameOnly) {
  ASSERT_EQ(EventSystem::Current() != nullptr, true);
  // Both events wait in the queue until the next frame, so press and release fall into the same
  // one.
  InputQueue::PointerDown({540, 960});
  InputQueue::PointerUp({540, 960});
  runtime->RunFrame();
  EXPECT_EQ(clicks, 1);
  // The press is reported although the pointer is already up again. GetMouseButton below tells the
  // state after all of the frame's events and is therefore false.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::MousePosition(), (Vector2{540, 960}));
  EXPECT_FALSE(Input::GetMouseButton(0));

  // A frame without input drops the press flag but keeps the last pointer position.
  runtime->RunFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), (Vector2{540, 960}));

  // Held across frames: down in one, still held in the next, then released away (a drag).
  InputQueue::PointerDown({100, 100});
  // The press at (100, 100) is outside the button, so the click count must still be 1 at the end.
  runtime->RunFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::TouchCount(), 1);
  InputQueue::PointerMove({140, 100});
  runtime->RunFrame();
  // The press flag lasted one frame, while the held state goes on until the release.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  InputQueue::PointerUp({140, 100});
  runtime->RunFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputThroughFrames, TheBackKeyIsPressedInItsFrame) {
  // One queued key shows up both as BackPressed and as the Escape key, and is gone a frame later
  // without any release event.
  InputQueue::BackKey();
  runtime->RunFrame();
  EXPECT_TRUE(Input::BackPressed());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  runtime->RunFrame();
  EXPECT_FALSE(Input::BackPressed());
}

}  // namespace
}  // namespace platform
