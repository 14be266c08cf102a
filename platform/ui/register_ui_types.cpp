#include "platform/ui/register_ui_types.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene_dump.h"
#include "platform/core/type_registry.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {

namespace {

// What a reviewer of a dump wants to see at a glance: the object's pixels on screen, its
// effective opacity, and the state of the controls on it.
void DumpUiFacts(const ScreenObject& object, Json& entry) {
  if (!object.Parent()) return;
  Rect world = RectTransforms::WorldRect(object);
  entry["worldRect"] = Json::array({world.x, world.y, world.width, world.height});
  entry["alpha"] = CanvasGroup::EffectiveAlpha(object);
  if (auto* image = object.GetComponent<Image>()) entry["fill"] = image->FillAmount();
  if (auto* text = object.GetComponent<Text>()) entry["text"] = text->GetText();
  if (auto* button = object.GetComponent<Button>())
    entry["interactable"] = button->IsInteractable();
  else if (auto* toggle = object.GetComponent<Toggle>())
    entry["interactable"] = toggle->IsInteractable();
  else if (auto* dropdown = object.GetComponent<Dropdown>())
    entry["interactable"] = dropdown->IsInteractable();
}

}  // namespace

void RegisterUiTypes(platform::TypeRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<Image>("Image");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<Dropdown>("Dropdown");
  registry.Register<ScrollRect>("ScrollRect");
  registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  registry.Register<BoxCollider>("BoxCollider");
  Material::InstallSection();
  // Registration runs once per app start, but tests start many apps in one process.
  static bool dumpInstalled = false;
  if (!dumpInstalled) {
    SceneDump::AddExtension(DumpUiFacts);
    dumpInstalled = true;
  }
}

}  // namespace platform
