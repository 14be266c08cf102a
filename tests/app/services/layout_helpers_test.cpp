// The safe-area fitter and the marker component, as scenes use them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/services/color_tag.h"
#include "app/services/image_controller.h"
#include "app/services/register_service_types.h"
#include "app/services/save_zone_fitter.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/register_ui_types.h"
#include "platform/ui/screen.h"

namespace {

using platform::Rect;
using platform::RectTransforms;
using platform::Screen;
using platform::Vector2;

// Loads a small scene from JSON and checks where SaveZoneFitter puts its panel for several
// screens, and that the loader finds components by type name and fills in their fields. SetUp
// registers the types first, since the loader looks them up by name. Screen size and safe area are
// static state, so a test sets them before Load: the fitter reads them once, when the panel is
// created.
class LayoutHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterUiTypes(platform::TypeRegistry::Instance());
    Services::RegisterServiceTypes(platform::TypeRegistry::Instance());
  }
  // The screen belongs to a run: each test gets its own.
  platform::ManualClock clock{60};
  // Built from the clock, so it must stay declared after it: members are constructed in this order
  // and destroyed in reverse.
  platform::Runtime runtime{clock};

  // A canvas with a panel that fills its anchors (zero offsets) and carries the fitter.
  void Load(platform::Scene& scene) {
    // With sizeDelta zero the panel's rect is exactly its anchor rect. Only neededWidth is given
    // for the controller; the last test relies on neededHeight being absent.
    platform::SceneLoader::LoadJson(nlohmann::json::parse(R"({"format": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "SaveZoneFitter"}, {"type": "EditorScripts.ColorTag"},
                        {"type": "Image"},
                        {"type": "ImageController", "fields": {"neededWidth": 500}}]}]}]})"),
                                    "test.json", scene);
  }
};

TEST_F(LayoutHelpers, PanelFitsTheSafeAreaAboveTheBannerReserve) {
  struct Case {
    const char* name;
    int width, height;
    Rect safe;
    Vector2 anchorMin, anchorMax;
  };
  // Anchors are the safe area's edges divided by the screen size, with the bottom raised by 100
  // pixels. For the insets, x runs from 40 to 40 + 1000 = 1040 of 1080, and y from 60 + 100 = 160
  // to 60 + 1800 = 1860 of 1920.
  const Case cases[] = {
      {"whole screen", 1080, 2400, {0, 0, 1080, 2400}, {0, 100.0f / 2400}, {1, 1}},
      {"notch at the top", 1080, 2400, {0, 0, 1080, 2310}, {0, 100.0f / 2400}, {1, 2310.0f / 2400}},
      {"insets on every side",
       1080,
       1920,
       {40, 60, 1000, 1800},
       {40.0f / 1080, 160.0f / 1920},
       {1040.0f / 1080, 1860.0f / 1920}},
      {"landscape", 2400, 1080, {120, 0, 2160, 1080}, {0.05f, 100.0f / 1080}, {0.95f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeArea(c.safe);
    // A new scene for each case, because a panel that has been fitted does not follow later screen
    // changes.
    platform::Scene scene;
    Load(scene);
    platform::ScreenObject* panel = scene.Find("/Canvas/Panel");
    EXPECT_NEAR(panel->Rect().anchorMin.x, c.anchorMin.x, 1e-6);
    EXPECT_NEAR(panel->Rect().anchorMin.y, c.anchorMin.y, 1e-6);
    EXPECT_NEAR(panel->Rect().anchorMax.x, c.anchorMax.x, 1e-6);
    EXPECT_NEAR(panel->Rect().anchorMax.y, c.anchorMax.y, 1e-6);
    // The fit is made through the anchors alone; a non-zero offset would shift the panel away from
    // them.
    EXPECT_EQ(panel->Rect().sizeDelta, (Vector2{0, 0}));
    // On screen: the safe area less the reserve at its bottom, whatever the canvas scale.
    Rect world = RectTransforms::WorldRect(*panel);
    EXPECT_NEAR(world.x, c.safe.x, 1e-2);
    EXPECT_NEAR(world.y, c.safe.y + SaveZoneFitter::kBannerReservePixels, 1e-2);
    EXPECT_NEAR(world.XMax(), c.safe.XMax(), 1e-2);
    EXPECT_NEAR(world.YMax(), c.safe.YMax(), 1e-2);
  }
}

TEST_F(LayoutHelpers, TheFitIsMadeOnceAtCreation) {
  Screen::SetSize(1080, 2400);
  platform::Scene scene;
  Load(scene);
  platform::ScreenObject* panel = scene.Find("/Canvas/Panel");
  auto before = panel->Rect();
  // A second fit would now put the bottom anchor at (200 + 100) / 2400 = 0.125 instead of 100 /
  // 2400, so it could not go unnoticed.
  Screen::SetSafeArea({0, 200, 1080, 2000});
  // The scene is local and not the runtime's own, so its starts and one update are run by hand to
  // give the fitter its chance to react.
  scene.RunPendingStarts();
  scene.RunUpdates();
  EXPECT_EQ(panel->Rect(), before);
}

TEST_F(LayoutHelpers, ScenesNameTheComponentsAndTheirFields) {
  platform::Scene scene;
  Load(scene);
  platform::ScreenObject* panel = scene.Find("/Canvas/Panel");
  EXPECT_NE(panel->GetComponent<EditorScripts::ColorTag>(), nullptr);
  auto* controller = panel->GetComponent<ImageController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_FLOAT_EQ(controller->neededWidth, 500);
  // 360 is not in the JSON: a field the scene leaves out keeps the component's own initial value.
  EXPECT_FLOAT_EQ(controller->neededHeight, 360);
}

}  // namespace
