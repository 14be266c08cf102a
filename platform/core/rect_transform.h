#pragma once
// The rectangle of a screen object, in UI units relative to its parent's rectangle.
// Size = parent size * (anchorMax - anchorMin) + sizeDelta; anchoredPosition places the pivot
// relative to the anchor reference point.
#include "platform/core/vector2.h"

namespace platform {

struct RectTransform {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  bool operator==(const RectTransform&) const = default;
};

}  // namespace platform
