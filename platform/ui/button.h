#pragma once
// A clickable control: a click on it (or on its children that do not handle clicks themselves)
// invokes onClick while the button and every canvas group above it are interactable.
//
// It tints its target graphic (targetGraphic, else the graphic on its own object): the drawn
// colour is the graphic's colour times normalColor, pressedColor while the pointer that went
// down on it is held, or disabledColor while the button's own `interactable` is off. A canvas
// group's interactable does not tint: pages switch it while they animate, and their buttons
// would flash. The defaults leave an untouched button as its graphic is.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/scene_event.h"
#include "platform/input/pointer.h"
#include "platform/ui/color.h"

namespace platform {

class Graphic;

class Button : public Component,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler {
 public:
  // Grey tints of white, as the common UI kits press and grey out.
  static constexpr Color kNormalColor{1, 1, 1, 1};
  static constexpr Color kPressedColor{0.78f, 0.78f, 0.78f, 1};
  static constexpr Color kDisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Button();
  ~Button() override;

  SceneEvent<> onClick;

  void Describe(Describer& d) override;
  void Awake() override;
  void OnDisable() override;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value);
  // Interactable itself and inside interactable groups, on an active object.
  bool IsInteractable() const;
  // What a click does (scripts and tests may call it directly); ignored when not interactable.
  void Press();
  // Held down by the pointer.
  bool IsPressed() const { return _pressed; }
  // The tint for the button's state now.
  Color CurrentTint() const;
  Graphic* TargetGraphic() const { return _targetGraphic; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  class TintState;
  void SetPressed(bool value);
  bool _interactable = true;
  Graphic* _targetGraphic = nullptr;
  Color _normalColor = kNormalColor;
  Color _pressedColor = kPressedColor;
  Color _disabledColor = kDisabledColor;
  bool _pressed = false;
  // Held by the target graphic weakly, so neither outliving the other matters.
  std::shared_ptr<TintState> _tint;
};

}  // namespace platform
