#pragma once
// The frame time of one run (its context owns it). deltaTime is the real frame time scaled by
// the time scale (0 stops scaled animations); the unscaled values serve delays, cooldowns and
// retries.
#include <cstdint>

namespace platform {

class Clock;

class FrameTime {
 public:
  explicit FrameTime(Clock* clock = nullptr) : _clock(clock) {}

  float DeltaTime() const { return _unscaledDelta * _timeScale; }
  float UnscaledDeltaTime() const { return _unscaledDelta; }
  double TimeSinceStart() const { return _scaledTime; }  // scaled
  double UnscaledTime() const { return _frameStart; }    // at the start of this frame
  double RealtimeSinceStartup() const;                   // read live from the clock
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale);
  int64_t FrameCount() const { return _frame; }

  Clock* GetClock() const { return _clock; }
  // The runtime's side: once per frame, with the clock's time.
  void BeginFrame(double now);

 private:
  Clock* _clock;
  double _frameStart = 0;
  float _unscaledDelta = 0;
  float _timeScale = 1;
  double _scaledTime = 0;
  int64_t _frame = 0;
};

}  // namespace platform
