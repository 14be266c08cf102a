#include "platform/ui/register_ui_types.h"

#include <algorithm>
#include <optional>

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

// The rectangle the renderer cuts the object's drawing to: the viewports of the scroll views
// around it, intersected; none when no viewport holds it.
std::optional<Rect> ClipOf(const ScreenObject& object) {
  std::optional<Rect> clip;
  for (const ScreenObject* holder = &object; holder; holder = holder->Parent()) {
    auto* scroll = holder->GetComponent<ScrollRect>();
    if (!scroll) continue;
    const ScreenObject* view = scroll->ViewportObject();
    bool around = false;
    for (const ScreenObject* up = &object; up && !around; up = up->Parent()) around = up == view;
    if (!around) continue;
    Rect own = RectTransforms::WorldRect(*view);
    if (clip) {
      float x0 = std::max(clip->x, own.x), y0 = std::max(clip->y, own.y);
      float x1 = std::min(clip->XMax(), own.XMax()), y1 = std::min(clip->YMax(), own.YMax());
      own = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clip = own;
  }
  return clip;
}

// What a reviewer of a dump wants to see at a glance: the object's pixels on screen, its
// effective opacity, and the state of the controls on it.
void DumpUiFacts(const ScreenObject& object, Json& entry) {
  if (!object.Parent()) return;
  Rect world = RectTransforms::WorldRect(object);
  entry["worldRect"] = Json::array({world.x, world.y, world.width, world.height});
  entry["alpha"] = CanvasGroup::EffectiveAlpha(object);
  if (auto* image = object.GetComponent<Image>()) entry["fill"] = image->FillAmount();
  if (auto* text = object.GetComponent<Text>()) {
    entry["text"] = text->GetText();
    Json& lines = entry["lines"];
    lines = Json::array();
    for (const Rect& line : text->LineRects())
      lines.push_back(Json::array({line.x, line.y, line.width, line.height}));
    if (auto clip = ClipOf(object))
      entry["clip"] = Json::array({clip->x, clip->y, clip->width, clip->height});
  }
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
