/*
 * Turns the frame's raw pointer events into handler calls on scene objects. A press finds the
 * topmost object under the pointer with RaycastWalk and remembers which objects take the press,
 * the click and the drag. Moves and the release then go to those remembered objects, wherever the
 * pointer is by then. A press ends either as a click or as a drag, never both, and Reset clears
 * its state before the release handlers run.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/input/frame_input.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/scroll_rect.h"

namespace platform {

namespace {

// One willing component is enough: a graphic that is no raycast target, or is missed by the point,
// does not keep a collider on the same object from taking it. Failed components are passed over.
bool TakesInput(const ScreenObject& object, Vector2 point) {
  for (auto& c : object.Components()) {
    if (c->HasFailed()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      if (g->RaycastTarget() && g->Raycast(point)) return true;
    } else if (auto* collider = dynamic_cast<BoxCollider*>(c.get())) {
      if (collider->Enabled() && RectTransforms::ContainsScreenPoint(object, point)) return true;
    }
  }
  return false;
}

// A depth-first search for one point. `blocks` is passed by value, so a group affects only its own
// subtree, while `viewports` is shared and cut back when each object is left.
struct RaycastWalk {
  Vector2 point;
  // The viewports of the scroll views met on the way down: a view's viewport is its own object
  // or inside it, so it is known before the walk reaches it.
  std::vector<const ScreenObject*> viewports;

  // Topmost first: later children over earlier ones, children over their parent.
  ScreenObject* Hit(ScreenObject& object, bool blocks) {
    if (!object.ActiveSelf()) return nullptr;
    const size_t known = viewports.size();
    for (auto& c : object.Components()) {
      if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
        // Starts from the parents' result unless the group ignores them: below a group that lets
        // the pointer through, a group that ignores its parents and blocks raycasts turns hits on
        // again. For this reason the walk goes on into children even while `blocks` is false.
        blocks = (group->IgnoreParentGroups() || blocks) && group->BlocksRaycasts();
      } else if (auto* scroll = dynamic_cast<ScrollRect*>(c.get())) {
        if (ScreenObject* view = scroll->ViewportObject()) viewports.push_back(view);
      }
    }
    ScreenObject* hit = Below(object, blocks);
    // Forgets the viewports added by this object, so that they are not searched for among its
    // siblings.
    viewports.resize(known);
    return hit;
  }

  ScreenObject* Below(ScreenObject& object, bool blocks) {
    // Content of a scroll view is cut off at its viewport, for input as for drawing.
    if (std::find(viewports.begin(), viewports.end(), &object) != viewports.end() &&
        !RectTransforms::ContainsScreenPoint(object, point))
      return nullptr;
    const auto& children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (ScreenObject* hit = Hit(**it, blocks)) return hit;
    // The object itself is tried only after its children have all missed. The scene root has no
    // parent and is never a hit, so empty space gives null.
    if (blocks && object.Parent() && TakesInput(object, point)) return &object;
    return nullptr;
  }
};

}  // namespace

// The context gets a plain pointer; the step hook's captured shared pointer is what keeps the
// system alive.
void EventSystem::Install(Runtime& runtime) {
  auto system = std::make_shared<EventSystem>(runtime.GetScene());
  runtime.Context().eventSystem = system.get();
  FrameInput& input = runtime.GetInput();
  runtime.AddStepHook(Runtime::Step::EventSystem, [system, &input] {
    input.BeginFrame();
    system->ProcessFrame(input);
  });
}

EventSystem* EventSystem::Current() {
  RunContext* context = RunContext::Running();
  return context ? context->eventSystem : nullptr;
}

ScreenObject* EventSystem::RaycastIn(const Scene& scene, Vector2 screenPoint) {
  RaycastWalk walk{screenPoint, {}};
  return walk.Hit(*scene.Root(), true);
}

ScreenObject* EventSystem::Raycast(Vector2 screenPoint) const {
  return RaycastIn(_scene, screenPoint);
}

// Calls `fn` on each component of the object that implements Handler and tells whether there was
// one. The active check is repeated before each component, so a handler that switches the object
// off ends the event for the rest.
template <class Handler, class F>
bool EventSystem::Execute(ScreenObject* object, F&& fn) {
  if (!object) return false;
  // A handler may add components; walk the ones that were there when the event started.
  std::vector<Component*> components;
  for (auto& c : object->Components()) components.push_back(c.get());
  bool called = false;
  for (Component* c : components) {
    if (!object->ActiveInHierarchy()) break;
    if (c->HasFailed()) continue;
    if (auto* handler = dynamic_cast<Handler*>(c)) {
      fn(*handler);
      called = true;
    }
  }
  return called;
}

void EventSystem::Reset() {
  _pressed = false;
  _clickPossible = false;
  _pressObject = _clickObject = _dragObject = nullptr;
  _data.dragging = false;
  _data.pointerDrag = nullptr;
  _data.pointerPress = nullptr;
}

// The three targets are looked up separately, so a press on a button inside a scroll view can have
// the button as click target and the view as drag target.
void EventSystem::PointerDown(Vector2 position) {
  // A press while one is held (a lost release) ends the old one first.
  if (_pressed) PointerUp(_lastPosition);
  _data = PointerEventData{};
  _data.position = _data.pressPosition = position;
  _lastPosition = position;
  ScreenObject* hit = Raycast(position);
  _data.pointerCurrentRaycast = hit;
  _pressed = true;
  _clickPossible = true;

  _clickObject = FindHandlerObject<IPointerClickHandler>(hit);
  _dragObject = FindHandlerObject<IDragHandler>(hit);
  _pressObject = FindHandlerObject<IPointerDownHandler>(hit);
  // Without a pointer-down handler the click target stands in, so pointerPress still names an
  // object and that object is offered the pointer-up event.
  if (!_pressObject) _pressObject = _clickObject;
  _data.pointerPress = _pressObject;
  Execute<IPointerDownHandler>(_pressObject,
                               [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
  Execute<IInitializePotentialDragHandler>(
      _dragObject, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
}

void EventSystem::PointerMove(Vector2 position) {
  if (!_pressed) {
    _lastPosition = position;
    return;
  }
  _data.delta = position - _lastPosition;
  _data.position = position;
  _lastPosition = position;
  _data.pointerCurrentRaycast = nullptr;
  if (!_data.dragging) {
    // Measured from where the press began, not from the last move, so slow movement adds up. With
    // moves to 0.4 and then 1.1 thresholds away in one direction, the second starts the drag, and
    // its delta is 0.7, the last step only.
    if ((position - _data.pressPosition).Length() < kDragThreshold) return;
    // Final for this press: coming back to the starting point does not make it a click again, even
    // when nothing there can be dragged.
    _clickPossible = false;
    if (!_dragObject) return;
    _data.dragging = true;
    _data.pointerDrag = _dragObject;
    Execute<IBeginDragHandler>(_dragObject, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
  }
  Execute<IDragHandler>(_dragObject, [&](IDragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::PointerUp(Vector2 position) {
  if (!_pressed) return;
  // A release somewhere new counts as a last move first, which may start a drag and so rule out
  // the click.
  if (position != _lastPosition) PointerMove(position);
  _data.position = position;
  ScreenObject* hit = Raycast(position);
  _data.pointerCurrentRaycast = hit;
  // The state ends before the handlers run, so a handler that presses again starts afresh.
  bool dragging = _data.dragging;
  // The release must lead to the same click target as the press: pressing one button and letting
  // go over another clicks neither.
  bool click = !dragging && _clickPossible && _clickObject &&
               FindHandlerObject<IPointerClickHandler>(hit) == _clickObject;
  ScreenObject* pressObject = _pressObject;
  ScreenObject* clickObject = _clickObject;
  ScreenObject* dragObject = _dragObject;
  // Copied before Reset, so the handlers still see the dragging flag and the press and drag
  // objects of the press that just ended.
  PointerEventData data = _data;
  Reset();
  Execute<IPointerUpHandler>(pressObject, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (click)
    Execute<IPointerClickHandler>(clickObject,
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  if (dragging)
    Execute<IEndDragHandler>(dragObject, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  _data.position = position;
}

// Events are played one by one in the order given, so a press and release within a single frame
// still make a click.
void EventSystem::ProcessFrame(const FrameInput& input) {
  for (const RawInput& e : input.FrameEvents()) {
    switch (e.kind) {
      case RawInput::Kind::PointerDown:
        PointerDown(e.position);
        break;
      case RawInput::Kind::PointerMove:
        PointerMove(e.position);
        break;
      case RawInput::Kind::PointerUp:
        PointerUp(e.position);
        break;
      // The back key is no pointer event and is ignored here.
      case RawInput::Kind::BackKey:
        break;
    }
  }
}

}  // namespace platform
