// The side menu through the event system with real drags (the 10 px threshold counts) on the
// manual clock: drags and releases against the open rule, the clamps, the open fraction in the
// overlay's opacity and the blur, pixels converted through the canvas scale; a menu of no size, a
// blur image without a material, an unknown placement; the back key closing an open menu before
// the page stack sees it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/ui/states/side_and_slide_menu/side_and_slide_menu.h"
#include "platform/ui/material.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "tests/app/states/pages_fixture.h"

namespace {

using nlohmann::json;
using pages_test::Page;
using UI::UIStates::SideAndSlideMenu::SideAndSlideMenu;
using UI::UIStates::SideAndSlideMenu::Enums::State;

// Widths and heights here are UI units, not pixels: on the 540 pixel wide screen that SetUp
// chooses, the 600 units take up 300 pixels.
constexpr float kMenuWidth = 600;
constexpr float kTopMenuHeight = 500;
constexpr float kOverlayAlpha = 0.6f;
constexpr float kMaxBlur = 5;

// The anchored position is always zero, so a menu placed with this rests at 0 on its axis when
// closed. The tests rely on that when they expect 0 for a closed menu.
json Rect(json anchorMin, json anchorMax, json pivot, json sizeDelta) {
  return {{"anchorMin", anchorMin},
          {"anchorMax", anchorMax},
          {"pivot", pivot},
          {"anchoredPosition", {0, 0}},
          {"sizeDelta", sizeDelta}};
}

json Full(const std::string& name, json image) {
  return {{"name", name},
          {"rect", Rect({0, 0}, {1, 1}, {0.5, 0.5}, {0, 0})},
          {"components", {{{"type", "Image"}, {"fields", image}}}}};
}

// A menu just outside one edge, with a grip sticking out onto the screen to drag it by.
json Menu(const std::string& name, const std::string& placement, json rect, json gripRect,
          json fields = json::object()) {
  // `fields` is taken by value, so adding the placement leaves the caller's object alone.
  fields["placement"] = placement;
  // The grip is a child and has only an Image, so it travels with the menu, and a drag that starts
  // on it is handled by the component on its parent.
  json grip = {{"name", "Grip"}, {"rect", gripRect}, {"components", {{{"type", "Image"}}}}};
  return {{"name", name},
          {"rect", rect},
          {"components",
           {{{"type", "Image"}},
            {{"type", "UI.UIStates.SideAndSlideMenu.SideAndSlideMenu"}, {"fields", fields}}}},
          {"children", json::array({grip})}};
}

// Loads one scene for every test: two pages, three menus of real size and one of no size. Only
// "Menu" is wired to a close area, an overlay and a blur image with a material, so the tests check
// those effects on it alone.
class SideMenuTest : public pages_test::PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    StoreConsent();
    platform::Screen::SetSize(540, 960);  // one pixel is two UI units
    // The order matters, because later objects are drawn over earlier ones: the menus come after
    // the close area and stay reachable above it. Overlay and Frost take no raycasts, so presses
    // go through them. The pivots put each menu outside its edge, so Left opens towards +600 on x,
    // Right towards -600 on x and Top towards -500 on y.
    json more = {
        Full("CloseArea", {{"color", {0, 0, 0, 0}}}),
        Full("Frost", {{"material", "$frost"}, {"raycastTarget", false}}),
        Full("Overlay", {{"color", {0, 0, 0, kOverlayAlpha}}, {"raycastTarget", false}}),
        {{"name", "OtherFrost"},
         {"rect", Rect({0, 0}, {0, 0}, {0, 0}, {10, 10})},
         {"components", {{{"type", "Image"}, {"fields", {{"material", "$frost"}}}}}}},
        Menu("Menu", "Left", Rect({0, 0}, {0, 1}, {1, 0.5}, {kMenuWidth, 0}),
             Rect({1, 0.5}, {1, 0.5}, {0, 0.5}, {60, 200}),
             {{"overlayCloseButton", "/Canvas/CloseArea"},
              {"overlayImage", "/Canvas/Overlay"},
              {"blurImage", "/Canvas/Frost"},
              {"maxBlur", kMaxBlur}}),
        Menu("RightMenu", "Right", Rect({1, 0}, {1, 1}, {0, 0.5}, {kMenuWidth, 0}),
             Rect({0, 0.5}, {0, 0.5}, {1, 0.5}, {60, 200})),
        Menu("TopMenu", "Top", Rect({0, 1}, {1, 1}, {0.5, 0}, {0, kTopMenuHeight}),
             Rect({0.5, 0}, {0.5, 0}, {0.5, 1}, {200, 60})),
        {{"name", "GripSwitch"},
         {"components",
          {{{"type", "UI.UIStates.SideAndSlideMenu.MenuGripOnPages"},
            {"fields",
             {{"pagesController", "/Canvas/Pages"},
              {"grip", "/Canvas/RightMenu/Grip"},
              {"pages", {"/Canvas/Main"}}}}}}}},
        Full("FlatOverlay", {{"color", {0, 0, 0, kOverlayAlpha}}, {"raycastTarget", false}}),
        Full("FlatFrost", {{"raycastTarget", false}}),
        Menu("FlatMenu", "Left", Rect({0, 0}, {0, 1}, {1, 0.5}, {0, 0}),
             Rect({1, 0}, {1, 0}, {0, 0}, {0, 0}),
             {{"overlayImage", "/Canvas/FlatOverlay"},
              {"blurImage", "/Canvas/FlatFrost"},
              {"maxBlur", kMaxBlur}}),
    };
    json mainPage = Page("Main", "UI.UIStates.UISimplePage", {{"showInterAdOnHide", false}});
    json secondPage = Page("Second", "UI.UIStates.UISimplePage", {{"showInterAdOnHide", false}});
    // The blur material shared by two images, as a scene shares its blur asset.
    moreAssets = {{"materials", {{"frost", {{"_Size", 1}}}}}};
    // The empty name becomes a null entry in the stack given to the controller. Later tests expect
    // the stack to read just "Main", without that entry.
    LoadPages({mainPage, secondPage}, {"Main", ""}, more);
    // 90 frames are 1.5 seconds, longer than the one-second slide, so no page animation is still
    // running when a test starts.
    Frames(90);  // the first page is in
  }

  SideAndSlideMenu* MenuOf(const std::string& name) const {
    return Find(name)->GetComponent<SideAndSlideMenu>();
  }
  // The value is signed: an open left menu reads positive, while open right and top menus read
  // negative. Compare its absolute value with the menu's size.
  float AxisPosition(const std::string& name) const {
    auto p = Find(name)->Rect().anchoredPosition;
    return name == "TopMenu" ? p.y : p.x;
  }
  platform::Image* ImageOf(const std::string& name) const {
    return Find(name)->GetComponent<platform::Image>();
  }
  // The centre is in the coordinates the pointer queue takes. Read it after the layout has
  // settled, since a grip moves with its menu.
  platform::Vector2 CentreOf(const std::string& path) const {
    platform::Rect r = platform::RectTransforms::WorldRect(*Find(path));
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Puts a menu at rest in a state.
  void Rest(const std::string& name, State state) {
    // Two seconds of frames let the glide finish, so the next step starts from a menu standing
    // still.
    MenuOf(name)->SetState(state);
    Frames(120);
  }
};

struct Move {
  float dx, dy;  // pixels, in even steps of at most `step` pixels
};

// One drag and its expected outcome. Moves are in pixels but `heldAt` is in signed UI units, so
// 100 pixels on a 540 wide screen give 200, or -200 for a right menu.
struct DragCase {
  const char* what;
  const char* menu;
  int screenWidth;  // the screen keeps the 9:16 shape
  State from;
  std::vector<Move> moves;
  float step;
  float heldAt;  // the menu's coordinate on its axis just before the release
  State released;
};

TEST_F(SideMenuTest, DragsMoveTheMenuByTheFingerAndTheReleaseSideDecides) {
  const float open = kMenuWidth;
  // With 4 pixel steps, the moves to 4 and 8 stay under the threshold and the one to 12 crosses
  // it, so 8 pixels are lost and (100 - 8) * 2 = 184. The release compares the finger with its
  // press point, not the menu with its middle: the right menu let go at -400 of -600 still closes.
  // A tie opens.
  const DragCase cases[] = {
      {"a drag to the right past the threshold: all of it counts",
       "Menu",
       540,
       State::Close,
       {{100, 0}},
       20,
       200,
       State::Open},
      {"small steps: the moves before the one that crosses the threshold are lost",
       "Menu",
       540,
       State::Close,
       {{100, 0}},
       4,
       184,
       State::Open},
      {"at scale 1 a pixel is a unit",
       "Menu",
       1080,
       State::Close,
       {{100, 0}},
       20,
       100,
       State::Open},
      {"across the screen: held at the open position",
       "Menu",
       540,
       State::Close,
       {{400, 0}},
       20,
       open,
       State::Open},
      {"from open, far to the left: held at the closed position",
       "Menu",
       540,
       State::Open,
       {{-400, 0}},
       20,
       0,
       State::Close},
      {"sideways moves do not move it",
       "Menu",
       540,
       State::Close,
       {{60, 0}, {0, 150}},
       20,
       120,
       State::Open},
      {"out and back past the press point closes",
       "Menu",
       540,
       State::Close,
       {{100, 0}, {-120, 0}},
       20,
       0,
       State::Close},
      {"out and back to exactly the press point opens",
       "Menu",
       540,
       State::Close,
       {{60, 0}, {-60, 0}},
       20,
       0,
       State::Open},
      {"a right menu opens to the left",
       "RightMenu",
       540,
       State::Close,
       {{-100, 0}},
       20,
       -200,
       State::Open},
      {"a right menu pushed to the right closes",
       "RightMenu",
       540,
       State::Open,
       {{100, 0}},
       20,
       -open + 200,
       State::Close},
      {"a top menu opens downwards",
       "TopMenu",
       540,
       State::Close,
       {{0, -100}},
       20,
       -200,
       State::Open},
  };
  auto* overlay = ImageOf("Overlay");
  auto* frost = ImageOf("Frost");
  auto* closeArea = ImageOf("CloseArea");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Multiplying before dividing keeps the integer arithmetic exact: 540 * 16 / 9 is 960, whereas
    // 16 / 9 on its own would be 1. Rest then runs frames at the new size before any position is
    // read.
    platform::Screen::SetSize(c.screenWidth, c.screenWidth * 16 / 9);
    Rest(c.menu, c.from);
    auto* menu = MenuOf(c.menu);
    const float size = std::string(c.menu) == "TopMenu" ? kTopMenuHeight : kMenuWidth;
    // Collected only after Rest, so the list holds the progress of this drag and its glide and
    // nothing from the preparation.
    std::vector<float> fractions;
    auto handle = menu->OnLerpProgress.Add([&](float p) { fractions.push_back(p); });

    platform::Vector2 at = CentreOf(std::string(c.menu) + "/Grip");
    platform::InputQueue::PointerDown(at);
    Frames(1);
    for (const Move& m : c.moves) {
      // Rounding up keeps each step within the limit: 150 pixels at 20 make 8 steps of 18.75.
      // Points are computed from the start of the move, so errors do not add up and the last one
      // has the full offset, which the case ending exactly on the press point needs.
      int steps = static_cast<int>(std::ceil(std::hypot(m.dx, m.dy) / c.step));
      platform::Vector2 from = at;
      for (int i = 1; i <= steps; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(steps);
        at = {from.x + m.dx * k, from.y + m.dy * k};
        platform::InputQueue::PointerMove(at);
        // One frame per move keeps the steps apart, which the small-step case depends on.
        Frames(1);
      }
    }
    // Checked while the pointer is still down, before the release starts a glide that would move
    // the menu away from this position.
    EXPECT_FLOAT_EQ(AxisPosition(c.menu), c.heldAt);
    ASSERT_FALSE(fractions.empty());
    // Right and top menus open towards negative coordinates, hence the absolute value. A menu held
    // at 200 of 600 gives 1/3, so the overlay's alpha is 0.2 and the blur about 1.67.
    const float fraction = std::fabs(c.heldAt) / size;
    EXPECT_FLOAT_EQ(fractions.back(), fraction);
    if (std::string(c.menu) == "Menu") {
      EXPECT_FLOAT_EQ(overlay->GetColor().a, kOverlayAlpha * fraction);
      EXPECT_FLOAT_EQ(frost->GetMaterial()->GetFloat("_Size"), kMaxBlur * fraction);
      // This holds even in the cases held at 0: during a drag the close area is on wherever the
      // menu is, and only the release settles it.
      EXPECT_TRUE(closeArea->RaycastTarget()) << "a drag opens: the close area takes taps";
    }

    platform::InputQueue::PointerUp(at);
    Frames(120);
    // The listener refers to `fractions`, which ends with this pass of the loop, so it must be
    // removed before the next case moves a menu.
    menu->OnLerpProgress.Remove(handle);
    EXPECT_EQ(menu->State(), c.released);
    const bool opened = c.released == State::Open;
    EXPECT_FLOAT_EQ(std::fabs(AxisPosition(c.menu)), opened ? size : 0) << "glided all the way";
    EXPECT_FLOAT_EQ(fractions.back(), opened ? 1 : 0);
    // Covers the whole history, drag and glide together, so an overshoot in the middle fails too,
    // not just a wrong end value.
    for (float p : fractions) {
      EXPECT_GE(p, 0);
      EXPECT_LE(p, 1);
    }
    if (std::string(c.menu) == "Menu") {
      EXPECT_FLOAT_EQ(overlay->GetColor().a, opened ? kOverlayAlpha : 0);
      EXPECT_FLOAT_EQ(frost->GetMaterial()->GetFloat("_Size"), opened ? kMaxBlur : 0);
      EXPECT_EQ(closeArea->RaycastTarget(), opened);
    }
  }
}

TEST_F(SideMenuTest, ABeginDragDuringAGlideIsIgnoredButTheDragAndTheReleaseStillCount) {
  auto* menu = MenuOf("Menu");
  std::vector<State> states;
  menu->OnStateChange.Add([&](State s) { states.push_back(s); });
  menu->Open();
  Frames(3);  // gliding open
  const float gliding = AxisPosition("Menu");
  // Both bounds make sure the press below really lands during the glide; at either end the test
  // would prove nothing.
  ASSERT_GT(gliding, 0);
  ASSERT_LT(gliding, kMenuWidth);
  // Pressed on the menu's body and pulled to the left: the release is left of the press point.
  platform::Vector2 at = CentreOf("Menu/Grip");
  platform::InputQueue::PointerDown(at);
  Frames(1);
  for (int i = 1; i <= 5; ++i) {
    platform::InputQueue::PointerMove({at.x - 20.0f * static_cast<float>(i), at.y});
    Frames(1);
  }
  platform::InputQueue::PointerUp({at.x - 100, at.y});
  Frames(120);
  // Exactly two changes: the call to Open and the release to the left of the press point. The
  // start of the drag adds none.
  EXPECT_EQ(states, (std::vector<State>{State::Open, State::Close}));
  EXPECT_FLOAT_EQ(AxisPosition("Menu"), 0);
}

TEST_F(SideMenuTest, StartsClosedWhereTheScenePutItAndOpenTwiceGlidesOnce) {
  auto* menu = MenuOf("Menu");
  EXPECT_EQ(menu->State(), State::Close);
  EXPECT_FLOAT_EQ(AxisPosition("Menu"), 0);
  // The scene gives the overlay an alpha of 0.6 and does not switch the close area off, so these
  // values show that the menu applies its closed state at the start.
  EXPECT_FALSE(ImageOf("CloseArea")->RaycastTarget());
  EXPECT_FLOAT_EQ(ImageOf("Overlay")->GetColor().a, 0);
  menu->Open();
  Frames(120);
  EXPECT_FLOAT_EQ(AxisPosition("Menu"), kMenuWidth);
  // The counters are attached after the first glide has ended, so anything they count comes from
  // the second Open.
  int moves = 0, changes = 0;
  menu->OnLerpProgress.Add([&](float) { ++moves; });
  menu->OnStateChange.Add([&](State) { ++changes; });
  menu->Open();
  Frames(5);
  EXPECT_EQ(moves, 0) << "no glide is started for the state it has";
  EXPECT_EQ(changes, 0);
}

// onOpen runs each time the state becomes Open, and only then.
TEST_F(SideMenuTest, OnOpenRunsEachTimeTheMenuOpens) {
  auto* menu = MenuOf("Menu");
  int opened = 0;
  menu->onOpen.AddListener([&] { ++opened; });
  menu->Open();
  // No frame has run since the first call, so the state is already Open although the menu has yet
  // to glide.
  menu->Open();
  Frames(120);
  EXPECT_EQ(opened, 1) << "opening an open menu is no opening";
  menu->Close();
  Frames(120);
  EXPECT_EQ(opened, 1);
  menu->SetState(State::Open);
  // Checked without running a frame: the listener is called within SetState, not at the end of the
  // glide.
  EXPECT_EQ(opened, 2);
}

// The grip is there only while a listed page is the current one: off from the frame after
// another page is pushed over it, on again once that page has closed.
TEST_F(SideMenuTest, TheGripIsOnOnlyOverTheListedPages) {
  auto* grip = Find("RightMenu/Grip");
  EXPECT_TRUE(grip->ActiveSelf()) << "Main is current";
  PageOf("Second")->Show();
  // One frame after Show the second page is still sliding in, so the grip follows the current page
  // and does not wait for the animation.
  Frames(1);
  EXPECT_FALSE(grip->ActiveSelf());
  Frames(90);
  EXPECT_FALSE(grip->ActiveSelf());
  Back();
  Frames(90);
  ASSERT_EQ(Stack(), "Main");
  EXPECT_TRUE(grip->ActiveSelf());
}

TEST_F(SideMenuTest, AMenuOfNoSizeReportsZeroAndItsBlurImageGetsAMaterialOfItsOwn) {
  auto* flat = MenuOf("FlatMenu");
  std::vector<float> fractions;
  flat->OnLerpProgress.Add([&](float p) { fractions.push_back(p); });
  flat->Open();
  Frames(10);
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(fractions.empty());
  // A plain division would be 0 / 0 for this menu. A NaN equals nothing, so comparing with 0
  // catches it.
  for (float p : fractions) EXPECT_EQ(p, 0) << "never a NaN";
  EXPECT_EQ(ImageOf("FlatOverlay")->GetColor().a, 0);
  ASSERT_NE(ImageOf("FlatFrost")->GetMaterial(), nullptr) << "a blur image without a material";
  EXPECT_EQ(ImageOf("FlatFrost")->GetMaterial()->GetFloat("_Size"), 0);
  EXPECT_TRUE(ImageOf("FlatFrost")->GetMaterial()->HasProperty("_Size"));

  // The shared blur material of the scene stays as it is.
  Rest("Menu", State::Open);
  EXPECT_FLOAT_EQ(ImageOf("Frost")->GetMaterial()->GetFloat("_Size"), kMaxBlur);
  // The menu blurs through a material of its own, so the other image using the same asset keeps
  // the asset's size of 1 while Frost goes to 5.
  EXPECT_NE(ImageOf("Frost")->GetMaterial(), ImageOf("OtherFrost")->GetMaterial());
  EXPECT_FLOAT_EQ(ImageOf("OtherFrost")->GetMaterial()->GetFloat("_Size"), 1);
}

TEST_F(SideMenuTest, AnUnknownPlacementIsASceneErrorNamingTheField) {
  json scene = {{"format", 1},
                {"objects",
                 {{{"name", "Menu"},
                   {"components",
                    {{{"type", "UI.UIStates.SideAndSlideMenu.SideAndSlideMenu"},
                      {"fields", {{"placement", 4}}}}}}}}}};
  // A scene of its own, so the failing load leaves the fixture's scene alone.
  platform::Scene fresh;
  try {
    platform::SceneLoader::LoadJson(scene, "menu.json", fresh);
    ADD_FAILURE() << "loaded";
  } catch (const platform::SceneError& e) {
    EXPECT_EQ(e.Pointer(), "/objects/0/components/0/fields/placement");
    // Only the list of names is searched for, so the wording around it may change.
    EXPECT_NE(e.Expected().find("one of: Left, Right, Top, Bottom"), std::string::npos) << e.what();
  }
}

struct BackCase {
  const char* what;
  bool pushSecond;
  bool menuOpen;
  float timeScale;
  const char* stackAfter;
  State menuAfter;
};

TEST_F(SideMenuTest, TheBackKeyClosesAnOpenMenuInsteadOfPoppingThePage) {
  const BackCase cases[] = {
      {"open menu over two pages: the menu closes, the stack stays", true, true, 1, "Main Second",
       State::Close},
      {"open menu over the bottom page: the menu closes", false, true, 1, "Main", State::Close},
      {"closed menu: the page is popped", true, false, 1, "Main", State::Close},
      {"time stopped by a full-screen ad: nothing happens", true, true, 0, "Main Second",
       State::Open},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases share one scene, and the first leaves Second on the stack. Each pass therefore pops
    // back to the bottom page, with time for every hide animation to end.
    while (pagesController->pageStack.size() > 1) {
      pagesController->HideLastState();
      Frames(90);
    }
    if (c.pushSecond) {
      PageOf("Second")->Show();
      Frames(90);
    }
    Rest("Menu", c.menuOpen ? State::Open : State::Close);
    // The scale is set only around the key press: Rest needs running time to finish its glide, and
    // the frames after the reset would reveal a close or a pop that the key had started.
    platform::Time::SetTimeScale(c.timeScale);
    Back();
    platform::Time::SetTimeScale(1);
    Frames(90);
    EXPECT_EQ(Stack(), c.stackAfter);
    EXPECT_EQ(MenuOf("Menu")->State(), c.menuAfter);
  }
}

}  // namespace
