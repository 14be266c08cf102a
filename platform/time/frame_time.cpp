#include "platform/time/frame_time.h"

#include <algorithm>

#include "platform/time/clock.h"

namespace platform {

namespace {
// A frame after a long stall must not throw animations far ahead.
constexpr double kMaxDeltaSeconds = 1.0 / 3.0;
}  // namespace

double FrameTime::RealtimeSinceStartup() const {
  return _clock ? _clock->Now() : _frameStart;
}

void FrameTime::SetTimeScale(float scale) {
  _timeScale = std::max(0.0f, scale);
}

void FrameTime::BeginFrame(double now) {
  double delta = _frame == 0 ? 0.0 : std::clamp(now - _frameStart, 0.0, kMaxDeltaSeconds);
  _frameStart = now;
  _unscaledDelta = static_cast<float>(delta);
  _scaledTime += delta * _timeScale;
  ++_frame;
}

}  // namespace platform
