#pragma once
// Overlap tests of two screen rectangles, made on their world corners. All comparisons are
// strict, so rectangles that only touch do not overlap.
#include "platform/core/forward.h"
#include "platform/ui/rect_layout.h"

namespace EditorScripts {

class UIOverlaps {
 public:
  UIOverlaps() = delete;

  // The world rectangles of the two share an area.
  static bool Overlaps(const platform::ScreenObject& first, const platform::ScreenObject& second);
  // Every edge of the first lies strictly inside the second.
  static bool OverlapsFully(const platform::ScreenObject& first,
                            const platform::ScreenObject& second);

  // The same tests on world rectangles (screen pixels).
  static bool Overlaps(const platform::Rect& first, const platform::Rect& second);
  static bool OverlapsFully(const platform::Rect& first, const platform::Rect& second);

  // From the world corners: bottom-left, and the extent to the top-right corner.
  static platform::Rect WorldRect(const platform::ScreenObject& object);
};

}  // namespace EditorScripts
