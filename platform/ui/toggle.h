#pragma once
// An on/off control. A click flips it; onValueChanged fires only on a real change. `graphic` (the
// checkmark) is shown while on.
#include "platform/core/component.h"
#include "platform/core/scene_event.h"
#include "platform/input/pointer.h"

namespace platform {

class Graphic;

class Toggle : public Component, public IPointerClickHandler {
 public:
  SceneEvent<bool> onValueChanged;

  void Describe(Describer& d) override;
  void Awake() override;

  bool IsOn() const { return _isOn; }
  // Sets the state; onValueChanged only when it changed.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  // The checkmark, shown (its object switched on) while the toggle is on.
  Graphic* GetGraphic() const { return _graphic; }
  void SetGraphic(Graphic* value);
  // The background that the checkmark sits on (not changed by the toggle).
  Graphic* TargetGraphic() const { return _targetGraphic; }
  void SetTargetGraphic(Graphic* value) { _targetGraphic = value; }
  // Interactable itself and inside interactable groups, on an active object.
  bool IsInteractable() const;

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  bool _isOn = false;
  bool _interactable = true;
  Graphic* _graphic = nullptr;
  Graphic* _targetGraphic = nullptr;

  void Set(bool value, bool notify);
  void UpdateGraphic();
};

}  // namespace platform
