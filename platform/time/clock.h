#pragma once
// Where frame time comes from. The real clock paces frames in wall time, and runs the next frame
// early when another thread wakes the main loop (main_loop_wake.h); the manual clock advances by
// exactly 1/fps a frame so tests of long waits are instant and exact.
#include <chrono>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started.
  virtual double Now() const = 0;
  // Ends a frame: waits for (real) or steps to (manual) the next frame tick and returns the
  // new time.
  virtual double AdvanceFrame() = 0;
};

class RealClock : public Clock {
 public:
  explicit RealClock(double fps);
  double Now() const override;
  double AdvanceFrame() override;

 private:
  std::chrono::steady_clock::time_point _start;
  double _frameSeconds;
  double _nextTick;
  bool _woken = false;  // the frame just begun came before its tick
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(double fps) : _frameSeconds(1.0 / fps) {}
  double Now() const override { return _now; }
  double AdvanceFrame() override { return _now += _frameSeconds; }
  // Tests may jump ahead without running frames.
  void Advance(double seconds) { _now += seconds; }

 private:
  double _frameSeconds;
  double _now = 0;
};

}  // namespace platform
