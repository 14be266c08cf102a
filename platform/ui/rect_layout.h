#pragma once
// Rectangle math. Layout is one pure function (LayoutRect); RectTransforms applies it to screen
// objects, through the canvas scale, and caches the results per Scene::LayoutVersion().
#include <array>

#include "platform/core/forward.h"
#include "platform/core/rect_transform.h"
#include "platform/core/vector2.h"

namespace platform {

// Origin bottom-left, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 Size() const { return {width, height}; }
  // Edges included, so a point on a shared border hits both neighbours.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  // True when the two share an area of more than zero (touching edges do not overlap).
  constexpr bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

// The child's rectangle inside `parent` (both in the same units).
Rect LayoutRect(const Rect& parent, const RectTransform& rect);

enum class Axis { Horizontal, Vertical };

class RectTransforms {
 public:
  // The object's rectangle in UI units of its canvas (the canvas's rectangle starts at 0, 0).
  static Rect LocalRect(const ScreenObject& object);
  // The object's rectangle in screen pixels (UI units times the canvas scale).
  static Rect WorldRect(const ScreenObject& object);
  // Screen pixels: bottom-left, top-left, top-right, bottom-right.
  static std::array<Vector2, 4> GetWorldCorners(const ScreenObject& object);
  // Width and height in UI units.
  static Vector2 Size(const ScreenObject& object);
  // UI units to screen pixels for this object (its canvas's scale factor).
  static float ScaleFactor(const ScreenObject& object);
  // Changes sizeDelta so the size along `axis` is `size`, keeping the pivot where it is.
  static void SetSizeWithCurrentAnchors(ScreenObject& object, Axis axis, float size);
  // A screen point (pixels) in the object's local UI units, relative to its pivot.
  static Vector2 ScreenToLocal(const ScreenObject& object, Vector2 screenPoint);
  static bool ContainsScreenPoint(const ScreenObject& object, Vector2 screenPoint);
};

}  // namespace platform
