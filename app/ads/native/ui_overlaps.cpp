#include "app/ads/native/ui_overlaps.h"

#include <array>

namespace EditorScripts {

using platform::Rect;

Rect UIOverlaps::WorldRect(const platform::ScreenObject& object) {
  auto corners = platform::RectTransforms::GetWorldCorners(object);
  const auto& bottomLeft = corners[0];
  const auto& topRight = corners[2];
  return Rect{bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y};
}

bool UIOverlaps::Overlaps(const Rect& a, const Rect& b) {
  return b.XMax() > a.x && b.x < a.XMax() && b.YMax() > a.y && b.y < a.YMax();
}

bool UIOverlaps::OverlapsFully(const Rect& first, const Rect& second) {
  // Each edge as a rectangle of zero height or width: by the strict comparisons it overlaps
  // `second` only when its line lies strictly inside. The first failure decides.
  const std::array<Rect, 5> parts = {
      first,
      Rect{first.x, first.y, first.width, 0},        // bottom
      Rect{first.x, first.y, 0, first.height},       // left
      Rect{first.x, first.YMax(), first.width, 0},   // top
      Rect{first.XMax(), first.y, 0, first.height},  // right
  };
  for (const auto& part : parts)
    if (!Overlaps(part, second)) return false;
  return true;
}

bool UIOverlaps::Overlaps(const platform::ScreenObject& first,
                          const platform::ScreenObject& second) {
  return Overlaps(WorldRect(first), WorldRect(second));
}

bool UIOverlaps::OverlapsFully(const platform::ScreenObject& first,
                               const platform::ScreenObject& second) {
  return OverlapsFully(WorldRect(first), WorldRect(second));
}

}  // namespace EditorScripts
