#pragma once
// Pointer events and the interfaces that components implement to receive them. The event system
// looks for a handler from the object under the pointer up through its parents and calls the
// first component that implements the interface.
#include "platform/core/forward.h"
#include "platform/core/vector2.h"

namespace platform {

class Camera;

struct PointerEventData {
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 pressPosition;  // where the pointer went down
  Vector2 delta;          // movement since the previous event
  Camera* pressEventCamera = nullptr;
  int pointerId = 0;
  // Filled by the event system for the handlers that want them.
  ScreenObject* pointerPress = nullptr;  // the press handler's object (or the raycast hit)
  ScreenObject* pointerCurrentRaycast = nullptr;
  ScreenObject* pointerDrag = nullptr;  // the drag handler's object while dragging
  bool dragging = false;
  // Set by a handler to stop further processing of this event (not used by the routing itself).
  bool used = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Called on the drag handler when the pointer goes down over it, before any drag starts (a
// scroll view stops its inertia here).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace platform
