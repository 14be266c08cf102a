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
  bool isOn = false;
  bool interactable = true;
  // The checkmark, shown (its object switched on) while the toggle is on.
  Graphic* graphic = nullptr;
  // The background that the checkmark sits on (not changed by the toggle).
  Graphic* targetGraphic = nullptr;
  SceneEvent<bool> onValueChanged;

  void Describe(Describer& d) override;
  void Awake() override;

  bool IsOn() const { return isOn; }
  // Sets the state; onValueChanged only when it changed.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  bool IsInteractable() const;

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  void Set(bool value, bool notify);
  void UpdateGraphic();
};

}  // namespace platform
