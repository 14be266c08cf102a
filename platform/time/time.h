#pragma once
// The running run's frame time (FrameTime of RunContext::Running()), for code that has no
// object to reach its run through. Without a running runtime it reads an idle frame time
// (frame 0, scale 1) and a changed time scale is dropped: there is no run to keep it.
#include <cstdint>

namespace platform {

class Clock;
class FrameTime;

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double TimeSinceStart();        // scaled
  static double UnscaledTime();          // real (or manual) seconds at the start of this frame
  static double RealtimeSinceStartup();  // read live from the clock
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int64_t FrameCount();
  static Clock* GetClock();

 private:
  static const FrameTime& Running();
};

}  // namespace platform
