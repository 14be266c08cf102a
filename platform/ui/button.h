#pragma once
// A clickable control: a click on it (or on its children that do not handle clicks themselves)
// invokes onClick while the button and every canvas group above it are interactable.
#include "platform/core/component.h"
#include "platform/core/scene_event.h"
#include "platform/input/pointer.h"

namespace platform {

class Button : public Component, public IPointerClickHandler {
 public:
  SceneEvent<> onClick;

  void Describe(Describer& d) override;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  // Interactable itself and inside interactable groups, on an active object.
  bool IsInteractable() const;
  // What a click does (scripts and tests may call it directly); ignored when not interactable.
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  bool _interactable = true;
};

}  // namespace platform
