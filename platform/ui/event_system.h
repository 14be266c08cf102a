#pragma once
// Routes the frame's pointer events to components: press, release, click and drags, from the
// hit test down the drawing order to the handlers up the tree. The rules, frame by frame, are in
// docs/frame-order.md ("Pointer events").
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
