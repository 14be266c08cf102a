#pragma once
// The screen in pixels and its safe area (the part not covered by notches and system bars).
// The host sets them: the window from its size, headless runs from --screen and --safe-area.
#include <cstdint>

#include "platform/ui/rect_layout.h"

namespace platform {

class Screen {
 public:
  static int Width();
  static int Height();
  // Pixels, origin bottom-left; the whole screen unless the host set one.
  static Rect SafeArea();

  // Changing the size keeps an explicitly set safe area; without one it follows the screen.
  static void SetSize(int width, int height);
  static void SetSafeArea(const Rect& area);
  static void ClearSafeArea();
  // Back to 1080 x 1920, whole-screen safe area (tests).
  static void Reset();
  // Bumped on every change, so layout caches notice.
  static uint64_t Version();

  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
};

}  // namespace platform
