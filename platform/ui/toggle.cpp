#include "platform/ui/toggle.h"

#include "platform/core/screen_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {

void Toggle::Describe(Describer& d) {
  d.Field("isOn", isOn);
  d.Field("interactable", interactable);
  d.Field("graphic", graphic);
  d.Field("targetGraphic", targetGraphic);
  d.Field("onValueChanged", onValueChanged);
  d.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
  UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
  Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  Set(value, false);
}

bool Toggle::IsInteractable() const {
  return interactable && Object() && Object()->ActiveInHierarchy() &&
         CanvasGroup::Interactable(*Object());
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Set(bool value, bool notify) {
  if (isOn == value) return;
  isOn = value;
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic() {
  if (!graphic || !graphic->Object()) return;
  ScreenObject* mark = graphic->Object();
  // A checkmark on the toggle's own object (or above it) must not switch the toggle off.
  if (Object() && (mark == Object() || Object()->IsDescendantOf(mark))) return;
  mark->SetActive(isOn);
  Graphic::MarkChanged();
}

}  // namespace platform
