#include "platform/ui/canvas_group.h"

#include "platform/core/screen_object.h"
#include "platform/ui/graphic.h"

namespace platform {

void CanvasGroup::Describe(Describer& d) {
  d.Field("alpha", _alpha);
  d.Field("interactable", _interactable);
  d.Field("blocksRaycasts", _blocksRaycasts);
  d.Field("ignoreParentGroups", _ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float value) {
  if (_alpha == value) return;
  _alpha = value;
  // Groups are drawn state too, so a change asks for a new frame like a graphic's does.
  Graphic::MarkChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  if (_ignoreParentGroups == value) return;
  _ignoreParentGroups = value;
  // It decides whose alpha applies below.
  Graphic::MarkChanged();
}

namespace {

// Walks the groups from the object up until one ignores its parents; `visit` returns false to
// stop early.
template <class F>
void ForEachGroup(const ScreenObject& object, F&& visit) {
  for (auto* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (auto* group : o->GetComponents<CanvasGroup>()) {
      if (!visit(*group)) return;
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const ScreenObject& object) {
  float product = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    product *= g.Alpha();
    return true;
  });
  return product;
}

bool CanvasGroup::BlocksRaycasts(const ScreenObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    blocks = g.BlocksRaycasts();
    return blocks;
  });
  return blocks;
}

bool CanvasGroup::Interactable(const ScreenObject& object) {
  bool interactable = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    interactable = g.Interactable();
    return interactable;
  });
  return interactable;
}

}  // namespace platform
