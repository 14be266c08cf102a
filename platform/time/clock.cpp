#include "platform/time/clock.h"

#include <algorithm>

#include "platform/core/main_loop_wake.h"

namespace platform {

RealClock::RealClock(double fps)
    : _start(std::chrono::steady_clock::now()), _frameSeconds(1.0 / fps), _nextTick(0) {}

double RealClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

double RealClock::AdvanceFrame() {
  // A frame that a wake brought forward leaves the tick it came before in place.
  if (!_woken) _nextTick += _frameSeconds;
  _woken = false;
  double now = Now();
  if (_nextTick > now) {
    auto tick = _start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(_nextTick));
    _woken = MainLoopWake::WaitUntil(tick);
  } else {
    // A slow frame: do not try to catch up with a burst of frames.
    _nextTick = now;
  }
  return Now();
}

}  // namespace platform
