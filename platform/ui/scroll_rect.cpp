/*
 * Moves a content rectangle inside a viewport in answer to drags, leftover speed and direct
 * position requests. CalculateOffset measures how far the content lies outside its resting range,
 * and both OnDrag and LateUpdate correct positions with it. Moves end in
 * SetContentAnchoredPosition, which holds locked axes still and notifies listeners. OnBeginDrag
 * must precede OnDrag, which works from the two start positions stored there. LateUpdate turns
 * drag movement into velocity, plays it out after release, and stamps the layout once nothing
 * moves so that later frames return early.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "platform/core/screen_object.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"

namespace platform {

const std::array<MovementTypeName, 3>& EnumNames(MovementType) {
  static const std::array<MovementTypeName, 3> names{{
      {MovementType::Unrestricted, "Unrestricted"},
      {MovementType::Elastic, "Elastic"},
      {MovementType::Clamped, "Clamped"},
  }};
  return names;
}

namespace {

// Speeds below this (UI units per second) count as stopped, so inertia ends.
constexpr float kStopSpeed = 1;
// An elastic spring-back closer than this (UI units) to the edge lands on it.
constexpr float kSnapDistance = 0.01f;
// How fast the drag velocity follows the content's movement (per second).
constexpr float kVelocityFollow = 10;

// The resistance of an elastic view: the further past the edge, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  // The result approaches viewSize but stays below it: 100 units past the edge of a 400 unit view
  // gives (1 - 1 / 1.1375) * 400, about 48.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& _velocity, float smoothTime, float dt) {
  // Keeps omega finite when the elasticity is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (_velocity + omega * change) * dt;
  _velocity = (_velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Do not overshoot.
  if ((target - current > 0) == (output > target)) {
    output = target;
    // Output equals target here, so the speed becomes zero. The division needs dt above zero,
    // which LateUpdate checks before calling.
    _velocity = (output - target) / dt;
  }
  return output;
}

// Returns a reference so that the per-axis loop in LateUpdate writes straight into the vector.
float& AxisOf(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

void ScrollRect::Describe(Describer& d) {
  d.Field("content", _content);
  d.Field("viewport", _viewport);
  d.Field("horizontal", _horizontal);
  d.Field("vertical", _vertical);
  d.Field("movementType", _movementType);
  d.Field("elasticity", _elasticity);
  d.Field("inertia", _inertia);
  d.Field("decelerationRate", _decelerationRate);
  d.Field("scrollSensitivity", _scrollSensitivity);
  d.Field("velocity", _velocity);
  d.Field("onValueChanged", onValueChanged);
}

void ScrollRect::OnEnable() {
  // A move made while disabled must not be read as drag speed in the first frame back.
  _hasPrevPosition = false;
  _resting = {};
}

void ScrollRect::OnDisable() {
  // Further OnDrag calls are ignored until a new OnBeginDrag.
  _dragging = false;
  _velocity = {};
}

ScreenObject* ScrollRect::ViewportObject() const {
  return _viewport ? _viewport : Object();
}

Rect ScrollRect::ContentBoundsInViewport() const {
  ScreenObject* view = ViewportObject();
  if (!_content || !view) return {};
  Rect viewRect = RectTransforms::LocalRect(*view);
  Rect c = RectTransforms::LocalRect(*_content);
  // From here the viewport's lower left corner is the origin, so callers can compare edges with 0
  // and the view size.
  c.x -= viewRect.x;
  c.y -= viewRect.y;
  // A content smaller than the view rests as if it were as large, grown around its pivot.
  const Vector2& pivot = _content->Rect().pivot;
  // A 300 wide content with pivot 0.5 in a 400 wide view has an excess of 100: its left edge moves
  // 50 to the left and its width becomes 400.
  if (float excess = viewRect.width - c.width; excess > 0) {
    c.x -= excess * pivot.x;
    c.width = viewRect.width;
  }
  if (float excess = viewRect.height - c.height; excess > 0) {
    c.y -= excess * pivot.y;
    c.height = viewRect.height;
  }
  return c;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (_movementType == MovementType::Unrestricted || !_content) return offset;
  ScreenObject* view = ViewportObject();
  Vector2 viewSize = RectTransforms::Size(*view);
  Rect bounds = ContentBoundsInViewport();
  Vector2 min = bounds.Min() + delta;
  Vector2 max = bounds.Max() + delta;
  if (_horizontal) {
    // The bounds are at least as large as the view, so both edges cannot lie inside it at once. A
    // left edge at -30 with a delta of 50 lands at 20, giving an offset of -20.
    if (min.x > 0)
      offset.x = -min.x;
    else if (max.x < viewSize.x)
      offset.x = viewSize.x - max.x;
  }
  if (_vertical) {
    if (min.y > 0)
      offset.y = -min.y;
    else if (max.y < viewSize.y)
      offset.y = viewSize.y - max.y;
  }
  return offset;
}

Vector2 ScrollRect::LocalCursor(const PointerEventData& eventData) const {
  return RectTransforms::ScreenToLocal(*ViewportObject(), eventData.position);
}

void ScrollRect::SetContent(ScreenObject* value) {
  if (_content == value) return;
  _content = value;
  // Makes the next LateUpdate measure the new content instead of returning early as idle.
  _resting = {};
  Graphic::MarkChanged();
}

void ScrollRect::SetViewport(ScreenObject* value) {
  if (_viewport == value) return;
  _viewport = value;
  _resting = {};
  Graphic::MarkChanged();
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  if (!_content) return;
  Vector2 current = _content->Rect().anchoredPosition;
  if (!_horizontal) position.x = current.x;
  if (!_vertical) position.y = current.y;
  // An unchanged position sends no notification, so a listener that sets the same position again
  // does not recurse.
  if (position == current) return;
  _content->SetAnchoredPosition(position);
  Graphic::MarkChanged();
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  // A refused start leaves _dragging as it was, and OnDrag does nothing while that is false.
  if (!_content || !Object() || !Object()->ActiveInHierarchy()) return;
  _pointerStartLocalCursor = LocalCursor(eventData);
  _contentStartPosition = _content->Rect().anchoredPosition;
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!_dragging || !_content || !Object() || !Object()->ActiveInHierarchy()) return;
  Vector2 pointerDelta = LocalCursor(eventData) - _pointerStartLocalCursor;
  // Computed from the drag's start rather than the last event, so rounding and elastic resistance
  // do not pile up from event to event.
  Vector2 position = _contentStartPosition + pointerDelta;
  // Where the content would be relative to where it may rest.
  Vector2 offset = CalculateOffset(position - _content->Rect().anchoredPosition);
  // This is the nearest resting place, which is final for a clamped view.
  position = position + offset;
  if (_movementType == MovementType::Elastic) {
    Vector2 viewSize = RectTransforms::Size(*ViewportObject());
    // With an offset of -100 in a 400 unit view RubberDelta gives about -48, so the content ends
    // about 48 past the edge instead of 100.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  // The velocity gathered during the drag is kept for LateUpdate to play out.
  _dragging = false;
}

bool ScrollRect::IsIdle() const {
  // Velocity is tested directly, so SetVelocity wakes a resting view without clearing the stamp.
  return !_dragging && _velocity == Vector2{} && _resting.IsSet() &&
         _resting == LayoutStamp::Of(Object());
}

void ScrollRect::LateUpdate() {
  if (!_content || IsIdle()) return;
  float dt = Time::UnscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  // Rounding in the layout leaves crumbs of an offset at rest; they are no reason to move.
  if (std::fabs(offset.x) < kSnapDistance) offset.x = 0;
  if (std::fabs(offset.y) < kSnapDistance) offset.y = 0;
  // Nothing moves this frame, and nothing will until a rectangle changes (every change of one
  // bumps the scene's layout version) or the view is dragged or given a velocity.
  const bool atRest = !_dragging && offset == Vector2{} && _velocity == Vector2{};
  // During a drag OnDrag places the content, and a spring running here would pull against the
  // pointer.
  if (dt > 0 && !_dragging && (offset != Vector2{} || _velocity != Vector2{})) {
    Vector2 position = _content->Rect().anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = AxisOf(_velocity, axis);
      // The spring back to the edge runs even when inertia is off; an axis inside its bounds takes
      // one of the other branches.
      if (_movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
        float p = AxisOf(position, axis);
        float target = p + AxisOf(offset, axis);
        // The release speed enters the spring through v, and the updated speed stays in _velocity
        // for the next frame.
        AxisOf(position, axis) = SmoothDamp(p, target, v, _elasticity, dt);
        if (std::fabs(target - AxisOf(position, axis)) < kSnapDistance) {
          AxisOf(position, axis) = target;
          v = 0;
        }
      } else if (_inertia) {
        // Raising the rate to dt makes the decay independent of the frame rate: at 0.135 a speed
        // of 1000 is about 367 after half a second and 135 after one.
        v *= std::pow(_decelerationRate, dt);
        // The decay alone would take very long to reach the exact zero that IsIdle tests for.
        if (std::fabs(v) < kStopSpeed) v = 0;
        AxisOf(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (_movementType == MovementType::Clamped) {
      // The content has not moved yet, so the planned step is passed as a delta from its current
      // position.
      Vector2 clamp = CalculateOffset(position - _content->Rect().anchoredPosition);
      position = position + clamp;
    }
    SetContentAnchoredPosition(position);
  }
  if (_dragging && _inertia && dt > 0 && _hasPrevPosition) {
    Vector2 moved = (_content->Rect().anchoredPosition - _prevPosition) * (1 / dt);
    // At 60 frames per second k is about 1/6, so a content moving at 600 from rest first yields a
    // velocity of about 100. The cap at 1 stops a long frame from overshooting.
    float k = std::min(1.0f, dt * kVelocityFollow);
    _velocity = _velocity + (moved - _velocity) * k;
  }
  if (!_horizontal) _velocity.x = 0;
  if (!_vertical) _velocity.y = 0;
  // Recorded outside drags too, so that a drag's first measured speed starts from a recent
  // position.
  _prevPosition = _content->Rect().anchoredPosition;
  _hasPrevPosition = true;
  // atRest was decided before any movement above, so a frame that moves the content clears the
  // stamp and a later frame has to confirm the rest.
  _resting = atRest ? LayoutStamp::Of(Object()) : LayoutStamp{};
}

float ScrollRect::HorizontalNormalizedPosition() const {
  if (!_content) return 0;
  Rect bounds = ContentBoundsInViewport();
  float viewWidth = RectTransforms::Size(*ViewportObject()).x;
  float range = bounds.width - viewWidth;
  if (range <= 0) return bounds.x < 0 ? 1.0f : 0.0f;
  // A 1000 wide content in a 400 wide view has a range of 600, so a left edge at -150 gives 0.25.
  // An overstretched content gives values outside 0..1.
  return -bounds.x / range;
}

float ScrollRect::VerticalNormalizedPosition() const {
  if (!_content) return 0;
  Rect bounds = ContentBoundsInViewport();
  float viewHeight = RectTransforms::Size(*ViewportObject()).y;
  float range = bounds.height - viewHeight;
  if (range <= 0) return bounds.y < 0 ? 1.0f : 0.0f;
  return -bounds.y / range;
}

Vector2 ScrollRect::NormalizedPosition() const {
  return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  if (!_content) return;
  Rect bounds = ContentBoundsInViewport();
  float range = bounds.width - RectTransforms::Size(*ViewportObject()).x;
  float wantedX = -value * std::max(0.0f, range);
  Vector2 position = _content->Rect().anchoredPosition;
  // Shifts by the difference between the wanted and current edge, which leaves anchors and pivot
  // out of the calculation.
  position.x += wantedX - bounds.x;
  bool wasHorizontal = _horizontal;
  // SetContentAnchoredPosition would hold a locked axis still, so the axis is unlocked for this
  // one call.
  _horizontal = true;
  SetContentAnchoredPosition(position);
  _horizontal = wasHorizontal;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  if (!_content) return;
  Rect bounds = ContentBoundsInViewport();
  float range = bounds.height - RectTransforms::Size(*ViewportObject()).y;
  float wantedY = -value * std::max(0.0f, range);
  Vector2 position = _content->Rect().anchoredPosition;
  position.y += wantedY - bounds.y;
  bool wasVertical = _vertical;
  _vertical = true;
  SetContentAnchoredPosition(position);
  _vertical = wasVertical;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  // The axes move one after the other, so listeners can be notified twice.
  SetHorizontalNormalizedPosition(value.x);
  SetVerticalNormalizedPosition(value.y);
}

}  // namespace platform
