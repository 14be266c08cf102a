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
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Do not overshoot.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = (output - target) / dt;
  }
  return output;
}

float& AxisOf(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

void ScrollRect::Describe(Describer& d) {
  d.Field("content", content);
  d.Field("viewport", viewport);
  d.Field("horizontal", horizontal);
  d.Field("vertical", vertical);
  d.Field("movementType", movementType);
  d.Field("elasticity", elasticity);
  d.Field("inertia", inertia);
  d.Field("decelerationRate", decelerationRate);
  d.Field("scrollSensitivity", scrollSensitivity);
  d.Field("velocity", velocity);
  d.Field("onValueChanged", onValueChanged);
}

void ScrollRect::OnEnable() {
  _hasPrevPosition = false;
}

void ScrollRect::OnDisable() {
  _dragging = false;
  velocity = {};
}

ScreenObject* ScrollRect::ViewportObject() const {
  return viewport ? viewport : Object();
}

Rect ScrollRect::ContentBoundsInViewport() const {
  ScreenObject* view = ViewportObject();
  if (!content || !view) return {};
  Rect viewRect = RectTransforms::LocalRect(*view);
  Rect c = RectTransforms::LocalRect(*content);
  c.x -= viewRect.x;
  c.y -= viewRect.y;
  // A content smaller than the view rests as if it were as large, grown around its pivot.
  const Vector2& pivot = content->Rect().pivot;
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
  if (movementType == MovementType::Unrestricted || !content) return offset;
  ScreenObject* view = ViewportObject();
  Vector2 viewSize = RectTransforms::Size(*view);
  Rect bounds = ContentBoundsInViewport();
  Vector2 min = bounds.Min() + delta;
  Vector2 max = bounds.Max() + delta;
  if (horizontal) {
    if (min.x > 0)
      offset.x = -min.x;
    else if (max.x < viewSize.x)
      offset.x = viewSize.x - max.x;
  }
  if (vertical) {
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

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  if (!content) return;
  Vector2 current = content->Rect().anchoredPosition;
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  content->SetAnchoredPosition(position);
  Graphic::MarkChanged();
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!content || !Object() || !Object()->ActiveInHierarchy()) return;
  _pointerStartLocalCursor = LocalCursor(eventData);
  _contentStartPosition = content->Rect().anchoredPosition;
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!_dragging || !content || !Object() || !Object()->ActiveInHierarchy()) return;
  Vector2 pointerDelta = LocalCursor(eventData) - _pointerStartLocalCursor;
  Vector2 position = _contentStartPosition + pointerDelta;
  // Where the content would be relative to where it may rest.
  Vector2 offset = CalculateOffset(position - content->Rect().anchoredPosition);
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    Vector2 viewSize = RectTransforms::Size(*ViewportObject());
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  _dragging = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::UnscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  // Rounding in the layout leaves crumbs of an offset at rest; they are no reason to move.
  if (std::fabs(offset.x) < kSnapDistance) offset.x = 0;
  if (std::fabs(offset.y) < kSnapDistance) offset.y = 0;
  if (dt > 0 && !_dragging && (offset != Vector2{} || velocity != Vector2{})) {
    Vector2 position = content->Rect().anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = AxisOf(velocity, axis);
      if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
        float p = AxisOf(position, axis);
        float target = p + AxisOf(offset, axis);
        AxisOf(position, axis) = SmoothDamp(p, target, v, elasticity, dt);
        if (std::fabs(target - AxisOf(position, axis)) < kSnapDistance) {
          AxisOf(position, axis) = target;
          v = 0;
        }
      } else if (inertia) {
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < kStopSpeed) v = 0;
        AxisOf(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vector2 clamp = CalculateOffset(position - content->Rect().anchoredPosition);
      position = position + clamp;
    }
    SetContentAnchoredPosition(position);
  }
  if (_dragging && inertia && dt > 0 && _hasPrevPosition) {
    Vector2 moved = (content->Rect().anchoredPosition - _prevPosition) * (1 / dt);
    float k = std::min(1.0f, dt * kVelocityFollow);
    velocity = velocity + (moved - velocity) * k;
  }
  if (!horizontal) velocity.x = 0;
  if (!vertical) velocity.y = 0;
  _prevPosition = content->Rect().anchoredPosition;
  _hasPrevPosition = true;
}

float ScrollRect::HorizontalNormalizedPosition() const {
  if (!content) return 0;
  Rect bounds = ContentBoundsInViewport();
  float viewWidth = RectTransforms::Size(*ViewportObject()).x;
  float range = bounds.width - viewWidth;
  if (range <= 0) return bounds.x < 0 ? 1.0f : 0.0f;
  return -bounds.x / range;
}

float ScrollRect::VerticalNormalizedPosition() const {
  if (!content) return 0;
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
  if (!content) return;
  Rect bounds = ContentBoundsInViewport();
  float range = bounds.width - RectTransforms::Size(*ViewportObject()).x;
  float wantedX = -value * std::max(0.0f, range);
  Vector2 position = content->Rect().anchoredPosition;
  position.x += wantedX - bounds.x;
  bool wasHorizontal = horizontal;
  horizontal = true;
  SetContentAnchoredPosition(position);
  horizontal = wasHorizontal;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  if (!content) return;
  Rect bounds = ContentBoundsInViewport();
  float range = bounds.height - RectTransforms::Size(*ViewportObject()).y;
  float wantedY = -value * std::max(0.0f, range);
  Vector2 position = content->Rect().anchoredPosition;
  position.y += wantedY - bounds.y;
  bool wasVertical = vertical;
  vertical = true;
  SetContentAnchoredPosition(position);
  vertical = wasVertical;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetHorizontalNormalizedPosition(value.x);
  SetVerticalNormalizedPosition(value.y);
}

}  // namespace platform
