#pragma once
// A scroll view: the user drags `content` inside `viewport` (the view's own object when none).
// Dragging places the content at its position when the drag began plus the pointer's movement
// since then (in UI units); past the content's bounds an elastic view resists and springs back,
// a clamped one stops, an unrestricted one goes anywhere. On release the content keeps its
// velocity (inertia), decaying by decelerationRate per second. The drag handlers and LateUpdate
// are virtual so that derived views can take over, calling these for the view's own part; this
// LateUpdate runs on unscaled time, since the content follows the finger, not the game. A view
// at rest (not dragged, no velocity, inside its bounds) does no work in LateUpdate until some
// rectangle of the scene changes: a still frame costs nothing per idle view.
#include <array>

#include "platform/core/component.h"
#include "platform/core/scene_event.h"
#include "platform/input/pointer.h"
#include "platform/ui/layout_stamp.h"
#include "platform/ui/rect_layout.h"

namespace platform {

enum class MovementType { Unrestricted, Elastic, Clamped };
struct MovementTypeName {
  MovementType value;
  const char* name;
};
const std::array<MovementTypeName, 3>& EnumNames(MovementType);

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  SceneEvent<Vector2> onValueChanged;

  void Describe(Describer& d) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  // The scrolled object and the one that clips it: drawn state, so setting either asks for a
  // new frame.
  ScreenObject* Content() const { return _content; }
  void SetContent(ScreenObject* value);
  ScreenObject* Viewport() const { return _viewport; }
  void SetViewport(ScreenObject* value);
  bool Horizontal() const { return _horizontal; }
  void SetHorizontal(bool value) {
    _horizontal = value;
    _resting = {};
  }
  bool Vertical() const { return _vertical; }
  void SetVertical(bool value) {
    _vertical = value;
    _resting = {};
  }
  MovementType GetMovementType() const { return _movementType; }
  void SetMovementType(MovementType value) {
    _movementType = value;
    _resting = {};
  }
  float Elasticity() const { return _elasticity; }
  void SetElasticity(float value) { _elasticity = value; }
  bool Inertia() const { return _inertia; }
  void SetInertia(bool value) { _inertia = value; }
  float DecelerationRate() const { return _decelerationRate; }
  void SetDecelerationRate(float value) { _decelerationRate = value; }
  float ScrollSensitivity() const { return _scrollSensitivity; }
  void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

  void StopMovement() { _velocity = {}; }
  // True while the view is at rest and no rectangle of the scene has changed since it came to
  // rest, so its LateUpdate has nothing to do.
  bool IsIdle() const;
  bool IsDragging() const { return _dragging; }
  // UI units per second.
  Vector2 Velocity() const { return _velocity; }
  void SetVelocity(Vector2 value) { _velocity = value; }

  // 0..1 per axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float HorizontalNormalizedPosition() const;
  float VerticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);

  // The viewport's object (the view's own when none is set).
  ScreenObject* ViewportObject() const;
  // The content's rectangle in the viewport's local units (relative to the viewport's rect).
  Rect ContentBoundsInViewport() const;
  // How far the content is outside where it may rest (0 when inside), for a content moved by
  // `delta` UI units.
  Vector2 CalculateOffset(Vector2 delta) const;

 protected:
  // Moves the content to an anchored position (only the axes the view scrolls), with the
  // change notification.
  virtual void SetContentAnchoredPosition(Vector2 position);
  // The pointer in the viewport's local UI units.
  Vector2 LocalCursor(const PointerEventData& eventData) const;

  ScreenObject* _content = nullptr;
  ScreenObject* _viewport = nullptr;
  bool _horizontal = true;
  bool _vertical = true;
  MovementType _movementType = MovementType::Elastic;
  float _elasticity = 0.1f;
  bool _inertia = true;
  float _decelerationRate = 0.135f;
  float _scrollSensitivity = 1;
  Vector2 _velocity;
  bool _dragging = false;
  Vector2 _pointerStartLocalCursor;
  Vector2 _contentStartPosition;
  Vector2 _prevPosition;
  bool _hasPrevPosition = false;
  // The layout when the view was last found at rest; unset while it moves.
  LayoutStamp _resting;
};

}  // namespace platform
