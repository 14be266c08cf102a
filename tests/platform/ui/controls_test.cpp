// Toggle, dropdown, button and group state as the app drives them: change events only on real
// changes, the popup list, opacity down the tree, and what a dump shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/scene.h"
#include "platform/core/scene_dump.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/register_ui_types.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace platform {
namespace {

// Loads a small canvas from JSON and checks the toggle, dropdown, button and group components on
// it by calling them directly and by sending pointer presses through an event system. The
// fixture's listeners append each reported value to a vector, so a test compares the whole history
// of change events and not just the final state. No runtime or frame loop is involved: pending
// starts are run by hand, and pointer calls take effect at once. The separate dropdown test at the
// end builds its own scene, because it needs a list item template.
class Controls : public ::testing::Test {
 protected:
  // Types are registered first because the JSON names its components by type. The listeners go on
  // last, after the load and the starts, so the vectors hold only what a test itself causes.
  void SetUp() override {
    RegisterUiTypes(TypeRegistry::Instance());
    // Page stretches over the whole canvas, so its children are placed from the screen centre
    // (540, 960). Language is therefore centred at (540, 960), and Bar, 600 lower, at (540, 360).
    // Sound, Language and Bar keep this order in the tree, and the dump test indexes into it.
    SceneLoader::LoadJson(Json::parse(R"({"format": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Page", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
         "children": [
          {"name": "Sound", "rect": {"anchoredPosition": [0, 600], "sizeDelta": [200, 100]},
           "components": [{"type": "Image"},
                          {"type": "Toggle", "fields": {"graphic": "/Canvas/Page/Sound/Check"}}],
           "children": [{"name": "Check", "components": [{"type": "Image"}]}]},
          {"name": "Language", "rect": {"anchoredPosition": [0, 0], "sizeDelta": [600, 100]},
           "components": [{"type": "Image"},
             {"type": "Dropdown", "fields": {
               "options": [{"text": "English"}, {"text": "Deutsch"}, {"text": "Русский"}],
               "captionText": "/Canvas/Page/Language/Label", "itemHeight": 100}}],
           "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
          {"name": "Bar", "rect": {"anchoredPosition": [0, -600]},
           "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}},
                          {"type": "Image", "fields": {"fillAmount": 0.25}},
                          {"type": "Button"}]}]}]}]})"),
                          "controls.json", scene);
    scene.RunPendingStarts();
    toggle = scene.Find("/Canvas/Page/Sound")->GetComponent<Toggle>();
    dropdown = scene.Find("/Canvas/Page/Language")->GetComponent<Dropdown>();
    toggle->onValueChanged.AddListener([this](bool on) { toggles.push_back(on); });
    dropdown->onValueChanged.AddListener([this](int v) { choices.push_back(v); });
  }

  // Press and release happen at the same point, so no drag can begin in between and the release
  // may count as a click.
  void Tap(Vector2 p) {
    system.PointerDown(p);
    system.PointerUp(p);
  }
  // The path must exist, since the result of Find is dereferenced unchecked. The rectangle is read
  // at the time of the call, so the point fits the current layout.
  Vector2 CentreOf(const char* path) {
    return RectTransforms::WorldRect(*scene.Find(path)).Center();
  }

  // Must stay declared before `system`, which is built from it and is destroyed first.
  Scene scene;
  EventSystem system{scene};
  // These two point at components living in `scene`; they are found anew in SetUp for each test.
  Toggle* toggle = nullptr;
  Dropdown* dropdown = nullptr;
  std::vector<bool> toggles;
  std::vector<int> choices;
};

TEST_F(Controls, ToggleReportsOnlyRealChanges) {
  ScreenObject* check = scene.Find("/Canvas/Page/Sound/Check");
  EXPECT_FALSE(check->ActiveSelf());  // off at start, so the mark is hidden

  // The toggle is already off, so this reports nothing. Of the two calls with true that follow,
  // only the first is a change, which leaves a single entry in the vector.
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  EXPECT_EQ(toggles, (std::vector<bool>{true}));
  EXPECT_TRUE(check->ActiveSelf());

  // State and checkmark both follow the silent setter; only the listener is left out, so the count
  // stays at 1.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(check->ActiveSelf());
  EXPECT_EQ(toggles.size(), 1u);

  // The silent call above left the toggle off, so the tap turns it on and adds a second true.
  Tap(CentreOf("/Canvas/Page/Sound"));
  EXPECT_EQ(toggles, (std::vector<bool>{true, true}));

  // If this tap still worked, it would flip the toggle off and add a third entry; both checks
  // below would notice.
  toggle->SetInteractable(false);
  Tap(CentreOf("/Canvas/Page/Sound"));
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(toggles.size(), 2u);
}

TEST_F(Controls, DropdownValueChangesOnlyWhenItChanges) {
  // The label has no text of its own in the JSON, so "English" here comes from the dropdown's
  // option 0.
  Text* caption = scene.Find("/Canvas/Page/Language/Label")->GetComponent<Text>();
  EXPECT_EQ(caption->GetText(), "English");

  // Goes 0 to 1 and reports 1. The repeat reports nothing, and 7 becomes index 2, so the event
  // carries the clamped value and not the requested one.
  dropdown->SetValue(1);
  dropdown->SetValue(1);
  dropdown->SetValue(7);  // clamped to the last option
  dropdown->SetValueWithoutNotify(0);
  EXPECT_EQ(choices, (std::vector<int>{1, 2}));
  // The silent setter moved value and caption back to option 0 although the last reported choice
  // was 2.
  EXPECT_EQ(dropdown->Value(), 0);
  EXPECT_EQ(caption->GetText(), "English");
}

TEST_F(Controls, DropdownPopupListSelectsAndCloses) {
  Tap(CentreOf("/Canvas/Page/Language"));
  ASSERT_TRUE(dropdown->IsExpanded());
  ScreenObject* list = dropdown->ListObject();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->ChildCount(), 3u);
  // Items hang below the control, one under the other, in option order.
  Rect control = RectTransforms::WorldRect(*dropdown->Object());
  // y grows upwards, so control.y is the lower edge of the control. With that edge at 910 and an
  // itemHeight of 100, the tops of the items lie at 910, 810 and 710.
  for (size_t i = 0; i < 3; ++i) {
    Rect item = RectTransforms::WorldRect(*list->Child(i));
    EXPECT_FLOAT_EQ(item.YMax(), control.y - 100 * static_cast<float>(i));
    EXPECT_FLOAT_EQ(item.width, control.width);
    EXPECT_EQ(list->Child(i)->GetComponentInChildren<Text>()->GetText(),
              dropdown->Options()[i].text);
  }

  // The third item is index 2. Choosing it closes the list, reports the change from 0 to 2 and
  // updates the caption.
  Tap(RectTransforms::WorldRect(*list->Child(2)).Center());
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(choices, (std::vector<int>{2}));
  EXPECT_EQ(scene.Find("/Canvas/Page/Language/Label")->GetComponent<Text>()->GetText(), "Русский");

  // A click outside the list closes it without a choice, and reaches nothing below.
  int barClicks = 0;
  scene.Find("/Canvas/Page/Bar")->GetComponent<Button>()->onClick.AddListener([&] { ++barClicks; });
  Tap(CentreOf("/Canvas/Page/Language"));
  ASSERT_TRUE(dropdown->IsExpanded());
  // Bar spans 310 to 410 in height while the open list ends at 610, so this tap is outside the
  // list. It would click Bar if the open list did not take the press.
  Tap(CentreOf("/Canvas/Page/Bar"));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(barClicks, 0);
  // The one entry is the choice of index 2 made earlier; closing the list adds none.
  EXPECT_EQ(choices.size(), 1u);

  // Fewer options next time: the extra items are switched off.
  dropdown->ClearOptions();
  dropdown->AddOptions(std::vector<std::string>{"Only"});
  dropdown->Show();
  size_t shown = 0;
  // Counts active items instead of children, because items left from the longer list may still be
  // there, switched off.
  for (auto& item : dropdown->ListObject()->Children()) shown += item->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1u);
}

TEST_F(Controls, GroupsMultiplyAlphaUnlessTheyIgnoreTheirParents) {
  ScreenObject* bar = scene.Find("/Canvas/Page/Bar");
  // Page has 0.5 and Bar has 0.5 of its own, giving 0.25. Check has no group, so it gets Page's
  // 0.5 alone.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*bar), 0.25f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*scene.Find("/Canvas/Page/Sound/Check")), 0.5f);
  // With its parents ignored, Bar keeps only its own 0.5.
  bar->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*bar), 0.5f);
}

TEST_F(Controls, DumpShowsOpacityFillTextAndInteractability) {
  scene.Find("/Canvas/Page")->GetComponent<CanvasGroup>()->SetInteractable(false);
  Json page = SceneDump::Subtree(*scene.Find("/Canvas/Page"));
  EXPECT_FLOAT_EQ(page["alpha"].get<float>(), 0.5f);
  const Json& bar = page["children"][2];
  // Makes sure index 2 really is Bar before its fields are read, so a reordered scene fails here
  // with a clear reason.
  ASSERT_EQ(bar["path"], "/Canvas/Page/Bar");
  EXPECT_FLOAT_EQ(bar["alpha"].get<float>(), 0.25f);
  // Equals the alpha above only by number: this one is the image's fillAmount, while the alpha is
  // the product of two groups.
  EXPECT_FLOAT_EQ(bar["fill"].get<float>(), 0.25f);
  EXPECT_EQ(bar["interactable"], false);  // its page's group is not interactable
  EXPECT_EQ(page["children"][1]["children"][0]["text"], "English");
  // Bar has no size in the JSON and comes out 100 by 100. Centred at (540, 360), its lower left
  // corner is (490, 310).
  EXPECT_EQ(bar["worldRect"], Json::parse("[490, 310, 100, 100]"));
}

// Items made from a template with a toggle show the selected option through its checkmark, and
// the mark follows the choice to the next opening.
TEST(DropdownItems, ATemplateTogglesCheckmarkMarksTheSelectedItem) {
  RegisterUiTypes(TypeRegistry::Instance());
  Scene scene;
  EventSystem system{scene};
  // The template is an inactive child of the control itself, and its toggle points at a mark
  // inside the template. The items must each drive their own copy of that mark, which is what the
  // test reads.
  SceneLoader::LoadJson(Json::parse(R"({"format": 1, "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Choice", "rect": {"anchoredPosition": [0, 600], "sizeDelta": [600, 100]},
       "components": [{"type": "Image"},
         {"type": "Dropdown", "fields": {
           "options": [{"text": "English"}, {"text": "Deutsch"}, {"text": "Español"}],
           "value": 1, "itemTemplate": "/Canvas/Choice/Item"}}],
       "children": [
         {"name": "Item", "active": false, "rect": {"sizeDelta": [0, 90]},
          "components": [{"type": "Image"},
                         {"type": "Toggle", "fields": {"graphic": "/Canvas/Choice/Item/Mark"}}],
          "children": [{"name": "Mark", "components": [{"type": "Image"}]},
                       {"name": "Label", "components": [{"type": "Text"}]}]}]}]}]})"),
                        "items.json", scene);
  scene.RunPendingStarts();
  auto* dropdown = scene.Find("/Canvas/Choice")->GetComponent<Dropdown>();
  // Reads the checkmarks in option order. The list must have been opened before, since the list
  // object is dereferenced unchecked.
  auto marks = [&] {
    std::vector<bool> on;
    for (size_t i = 0; i < dropdown->ListObject()->ChildCount(); ++i)
      on.push_back(dropdown->ListObject()->Child(i)->Find("Mark")->ActiveSelf());
    return on;
  };
  dropdown->Show();
  // The JSON sets value 1, so the mark is on the second item before anything has been chosen by
  // hand.
  EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
  // Taken after Show, when the items exist and have their places.
  Vector2 third = RectTransforms::WorldRect(*dropdown->ListObject()->Child(2)).Center();
  system.PointerDown(third);
  system.PointerUp(third);
  EXPECT_EQ(dropdown->Value(), 2);
  dropdown->Show();
  // Both changes matter: the new item gains the mark and the one selected before loses it.
  EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace platform
