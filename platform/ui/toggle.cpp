/*
 * Keeps a stored on/off state and the active state of the checkmark's object in step. Clicks and
 * both setters go through Set, which ignores an unchanged value; Awake and SetGraphic refresh the
 * mark without notifying.
 */
#include "platform/ui/toggle.h"

#include "platform/core/screen_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {

void Toggle::Describe(Describer& d) {
  d.Field("isOn", _isOn);
  d.Field("interactable", _interactable);
  d.Field("graphic", _graphic);
  d.Field("targetGraphic", _targetGraphic);
  d.Field("onValueChanged", onValueChanged);
  d.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
  // Fields bound in Describe do not pass through Set, so the mark is matched to _isOn here.
  UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
  Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  Set(value, false);
}

bool Toggle::IsInteractable() const {
  return _interactable && Object() && Object()->ActiveInHierarchy() &&
         CanvasGroup::Interactable(*Object());
}

void Toggle::SetGraphic(Graphic* value) {
  if (_graphic == value) return;
  _graphic = value;
  UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::Set(bool value, bool notify) {
  if (_isOn == value) return;
  _isOn = value;
  // The mark is updated before listeners run, so they see it already matching the new state.
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::UpdateGraphic() {
  if (!_graphic || !_graphic->Object()) return;
  ScreenObject* mark = _graphic->Object();
  // A checkmark on the toggle's own object (or above it) must not switch the toggle off.
  if (Object() && (mark == Object() || Object()->IsDescendantOf(mark))) return;
  mark->SetActive(_isOn);
  Graphic::MarkChanged();
}

}  // namespace platform
