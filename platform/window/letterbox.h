#pragma once
// Where the app's frame lies in a window: the scene is made for one shape (its reference
// resolution), so a window wider than that shape shows the frame centred at the full height
// with bars on both sides. A narrower window is all frame, as a taller phone is.
#include "platform/core/vector2.h"

namespace platform {

struct FrameRect {
  int x = 0, y = 0;  // from the window's top-left corner, pixels
  int width = 0, height = 0;
  bool operator==(const FrameRect&) const = default;
};

class Letterbox {
 public:
  // The frame inside a window of `width` × `height` pixels for a scene of `shape` (any units;
  // a zero shape keeps the whole window).
  static FrameRect Fit(int width, int height, Vector2 shape);
  // A window point (pixels, origin top-left) as a screen point of the frame (pixels, origin
  // bottom-left). Points in the bars land outside 0..width.
  static Vector2 ToScreen(const FrameRect& frame, Vector2 windowPixels);
  static bool Contains(const FrameRect& frame, Vector2 windowPixels);
};

}  // namespace platform
