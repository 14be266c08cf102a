#pragma once
// The screen of one run in pixels and its safe area (the part not covered by notches and system
// bars); the run's context owns it and the host sets it: the window from its size, headless runs
// from --screen and --safe-area.
#include <cstdint>
#include <optional>

#include "platform/core/rect.h"

namespace platform {

class ScreenMetrics {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  // A 1080 x 1920 phone's pixels per density-independent unit (Android's "xxhdpi" 420 dpi).
  static constexpr float kDefaultDensity = 2.625f;

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Pixels, origin bottom-left; the whole screen unless the host set one.
  Rect SafeArea() const;
  // Pixels per density-independent unit, as the device reports it: ads and other system
  // surfaces are sized in those units.
  float Density() const { return _density; }

  // Changing the size keeps an explicitly set safe area; without one it follows the screen.
  void SetSize(int width, int height);
  void SetSafeArea(const Rect& area);
  void ClearSafeArea();
  void SetDensity(float density);
  // Bumped on every change, so layout caches notice.
  uint64_t Version() const { return _version; }

 private:
  int _width = kDefaultWidth;
  int _height = kDefaultHeight;
  std::optional<Rect> _safeArea;
  float _density = kDefaultDensity;
  uint64_t _version = 1;
};

}  // namespace platform
