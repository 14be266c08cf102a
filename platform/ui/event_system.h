#pragma once
// Routes the frame's pointer events to components: press, release, click and drags.
//
// Hit test: from the top of the drawing order down (later siblings over earlier ones, children
// over their parent), the first active object under the point that has a raycast-target graphic
// or an enabled box collider. A canvas group that does not block raycasts hides its subtree from
// the test (the point reaches what lies below); a screen point outside a clipping scroll
// viewport does not hit the viewport's content.
//
// Frame by frame, for one pointer (threshold = kDragThreshold pixels from the press position):
//
//   frame event     state before        what happens                                   after
//   down at p       idle                hit = raycast(p); press handler = first        pressed
//                                       IPointerDownHandler up from hit (or the
//                                       click handler), OnPointerDown; drag handler
//                                       = first IDragHandler up from hit,
//                                       OnInitializePotentialDrag
//   move, |q-p|<th  pressed             nothing                                        pressed
//   move, |q-p|>=th pressed, handler    OnBeginDrag, then OnDrag at q                  dragging
//   move, |q-p|>=th pressed, no handler nothing; a click is no longer possible         pressed
//   move            dragging            OnDrag (delta since the previous event)        dragging
//   up              pressed             OnPointerUp on the press handler; if the       idle
//                                       release hits the same click handler that
//                                       the press found and no drag began (never
//                                       past the threshold): OnPointerClick
//   up              dragging            OnPointerUp; OnEndDrag on the drag handler     idle
//                                       (no click)
//
// delta is the movement since the previous pointer event. A release away from the last position
// is handled as a move there first. Down and up in the same frame are handled in order, so a tap
// fed in one frame still clicks.
// A handler that switches its own object off during the event keeps the sequence safe: later
// calls go only to components whose objects are still active.
#include <cstdint>

#include "platform/core/forward.h"
#include "platform/core/vector2.h"
#include "platform/input/pointer.h"

namespace platform {

class FrameInput;
class Runtime;

class EventSystem {
 public:
  static constexpr float kDragThreshold = 10;

  explicit EventSystem(Scene& scene) : _scene(scene) {}

  // Hooks an event system for the runtime's scene into its event-system step: the step takes
  // the run's frame input (FrameInput::BeginFrame) and routes it. The host calls this once per
  // runtime.
  static void Install(Runtime& runtime);
  // The event system of the running runtime, or null.
  static EventSystem* Current();

  // Feeds one raw pointer event (screen pixels).
  void PointerDown(Vector2 position);
  void PointerMove(Vector2 position);
  void PointerUp(Vector2 position);
  // Routes this frame's raw pointer events, in order.
  void ProcessFrame(const FrameInput& input);

  // The topmost object that takes pointer input at a screen point, or null.
  ScreenObject* Raycast(Vector2 screenPoint) const;
  static ScreenObject* RaycastIn(const Scene& scene, Vector2 screenPoint);

  bool IsPressed() const { return _pressed; }
  bool IsDragging() const { return _data.dragging; }
  // A copy of the current pointer data.
  const PointerEventData& Data() const { return _data; }

  // Walks up from `object` to the first component implementing Handler; null when none. Only
  // components on active objects count.
  template <class Handler>
  static Handler* FindHandler(ScreenObject* object);
  // The object of that handler, or null.
  template <class Handler>
  static ScreenObject* FindHandlerObject(ScreenObject* object);

 private:
  // Calls `fn` on every component of `object` that implements Handler, while the object is
  // active; returns whether any was called.
  template <class Handler, class F>
  bool Execute(ScreenObject* object, F&& fn);
  void Reset();

  Scene& _scene;
  PointerEventData _data;
  bool _pressed = false;
  bool _clickPossible = false;
  ScreenObject* _pressObject = nullptr;  // object of the press handler
  ScreenObject* _clickObject = nullptr;  // object of the click handler found at the press
  ScreenObject* _dragObject = nullptr;   // object of the drag handler found at the press
  Vector2 _lastPosition;
};

}  // namespace platform

#include "platform/core/component.h"
#include "platform/core/screen_object.h"

template <class Handler>
Handler* platform::EventSystem::FindHandler(ScreenObject* object) {
  if (!object || !object->ActiveInHierarchy()) return nullptr;
  for (auto* o = object; o; o = o->Parent())
    for (auto& c : o->Components())
      if (auto* h = dynamic_cast<Handler*>(c.get()); h && !c->HasFailed()) return h;
  return nullptr;
}

template <class Handler>
platform::ScreenObject* platform::EventSystem::FindHandlerObject(ScreenObject* object) {
  auto* handler = FindHandler<Handler>(object);
  return handler ? dynamic_cast<Component*>(handler)->Object() : nullptr;
}
