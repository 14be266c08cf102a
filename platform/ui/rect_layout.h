#pragma once
// Rectangle math. Layout is one pure function (LayoutRect); RectTransforms applies it to screen
// objects, through the canvas scale, and caches the results per Scene::LayoutVersion().
#include <array>

#include "platform/core/forward.h"
#include "platform/core/rect.h"
#include "platform/core/rect_transform.h"
#include "platform/core/vector2.h"

namespace platform {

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
