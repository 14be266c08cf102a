/*
 * Turns pointer events into onClick calls and a pressed flag, and lets the target graphic ask for
 * its tint through a shared TintState. The tint is computed on demand from the flags, so a change
 * of state must also call Graphic::MarkChanged.
 */
#include "platform/ui/button.h"

#include "platform/core/screen_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {

// Refers to its button without owning it, so a shared pointer to it must not be kept beyond the
// button's life.
class Button::TintState : public TintSource {
 public:
  explicit TintState(const Button& button) : _button(button) {}
  Color Tint() const override { return _button.CurrentTint(); }

 private:
  const Button& _button;
};

Button::Button() : _tint(std::make_shared<TintState>(*this)) {}

Button::~Button() = default;

void Button::Describe(Describer& d) {
  d.Field("interactable", _interactable);
  d.Field("targetGraphic", _targetGraphic);
  d.Field("normalColor", _normalColor);
  d.Field("pressedColor", _pressedColor);
  d.Field("disabledColor", _disabledColor);
  d.Field("onClick", onClick);
  d.Method("Press", &Button::Press);
}

void Button::Awake() {
  if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
  if (_targetGraphic) _targetGraphic->SetTintSource(_tint);
}

void Button::OnDisable() {
  // A button switched off under the pointer is not held when it comes back.
  SetPressed(false);
}

void Button::SetInteractable(bool value) {
  if (_interactable == value) return;
  _interactable = value;
  Graphic::MarkChanged();
}

bool Button::IsInteractable() const {
  return _interactable && Object() && Object()->ActiveInHierarchy() &&
         CanvasGroup::Interactable(*Object());
}

Color Button::CurrentTint() const {
  // Disabled wins over pressed: switching interactable off in mid-press gives disabledColor at
  // once.
  if (!_interactable) return _disabledColor;
  return _pressed ? _pressedColor : _normalColor;
}

void Button::SetPressed(bool value) {
  if (_pressed == value) return;
  _pressed = value;
  Graphic::MarkChanged();
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

void Button::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) SetPressed(true);
}

// Unlike the press, the release has no interactable check; otherwise a button disabled while held
// would stay pressed.
void Button::OnPointerUp(PointerEventData&) {
  SetPressed(false);
}

}  // namespace platform
