/*
 * Computes the frame in whole window pixels and maps window points into it, flipping y because
 * window points count down from the top.
 */
#include "platform/window/letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

FrameRect Letterbox::Fit(int width, int height, Vector2 shape) {
  FrameRect frame{0, 0, width, height};
  if (shape.x <= 0 || shape.y <= 0 || width <= 0 || height <= 0) return frame;
  // For a 1600 x 800 window and a 450 x 800 shape this gives 450, so x becomes (1600 - 450) / 2 =
  // 575; the clamp keeps a narrow window's frame at the window's width.
  int widest = static_cast<int>(std::lround(static_cast<double>(height) * shape.x / shape.y));
  frame.width = std::clamp(widest, 1, width);
  frame.x = (width - frame.width) / 2;
  return frame;
}

Vector2 Letterbox::ToScreen(const FrameRect& frame, Vector2 windowPixels) {
  return {windowPixels.x - static_cast<float>(frame.x),
          static_cast<float>(frame.y + frame.height) - windowPixels.y};
}

bool Letterbox::Contains(const FrameRect& frame, Vector2 windowPixels) {
  return windowPixels.x >= static_cast<float>(frame.x) &&
         windowPixels.x < static_cast<float>(frame.x + frame.width) &&
         windowPixels.y >= static_cast<float>(frame.y) &&
         windowPixels.y < static_cast<float>(frame.y + frame.height);
}

}  // namespace platform
