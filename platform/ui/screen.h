#pragma once
// The running run's screen (ScreenMetrics of RunContext::Running()), for code that has no object
// to reach its run through. Without a running runtime it reads the default screen and a change
// is dropped: there is no run to keep it.
#include <cstdint>

#include "platform/core/rect.h"
#include "platform/core/screen_metrics.h"

namespace platform {

class Screen {
 public:
  static int Width();
  static int Height();
  // Pixels, origin bottom-left; the whole screen unless the host set one.
  static Rect SafeArea();
  // Pixels per density-independent unit (ScreenMetrics::Density).
  static float Density();

  // Changing the size keeps an explicitly set safe area; without one it follows the screen.
  static void SetSize(int width, int height);
  static void SetSafeArea(const Rect& area);
  static void ClearSafeArea();
  static void SetDensity(float density);
  // Bumped on every change, so layout caches notice.
  static uint64_t Version();

  static constexpr int kDefaultWidth = ScreenMetrics::kDefaultWidth;
  static constexpr int kDefaultHeight = ScreenMetrics::kDefaultHeight;
  static constexpr float kDefaultDensity = ScreenMetrics::kDefaultDensity;

 private:
  static const ScreenMetrics& Running();
  static ScreenMetrics* RunningMutable();
};

}  // namespace platform
