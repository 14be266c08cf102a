#include "platform/time/clock.h"

#include <algorithm>
#include <thread>

namespace platform {

RealClock::RealClock(double fps)
    : _start(std::chrono::steady_clock::now()), _frameSeconds(1.0 / fps), _nextTick(0) {}

double RealClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

double RealClock::AdvanceFrame() {
  _nextTick += _frameSeconds;
  double now = Now();
  if (_nextTick > now) {
    std::this_thread::sleep_for(std::chrono::duration<double>(_nextTick - now));
  } else {
    // A slow frame: do not try to catch up with a burst of frames.
    _nextTick = now;
  }
  return Now();
}

}  // namespace platform
