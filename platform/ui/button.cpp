#include "platform/ui/button.h"

#include "platform/core/screen_object.h"
#include "platform/ui/canvas_group.h"

namespace platform {

void Button::Describe(Describer& d) {
  d.Field("interactable", _interactable);
  d.Field("onClick", onClick);
  d.Method("Press", &Button::Press);
}

bool Button::IsInteractable() const {
  return _interactable && Object() && Object()->ActiveInHierarchy() &&
         CanvasGroup::Interactable(*Object());
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

}  // namespace platform
