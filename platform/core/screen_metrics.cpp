/*
 * Each setter writes and bumps _version only when the value really changes, so layout caches
 * survive repeated identical calls; with no safe area set, SafeArea is worked out from the current
 * size on each call.
 */
#include "platform/core/screen_metrics.h"

namespace platform {

Rect ScreenMetrics::SafeArea() const {
  if (_safeArea) return *_safeArea;
  return {0, 0, static_cast<float>(_width), static_cast<float>(_height)};
}

void ScreenMetrics::SetSize(int width, int height) {
  if (width == _width && height == _height) return;
  _width = width;
  _height = height;
  ++_version;
}

void ScreenMetrics::SetSafeArea(const Rect& area) {
  if (_safeArea && *_safeArea == area) return;
  _safeArea = area;
  ++_version;
}

void ScreenMetrics::SetDensity(float density) {
  // Written as !(density > 0) so that NaN is refused too.
  if (density == _density || !(density > 0)) return;
  _density = density;
  ++_version;
}

void ScreenMetrics::ClearSafeArea() {
  if (!_safeArea) return;
  _safeArea.reset();
  ++_version;
}

}  // namespace platform
