#pragma once
// Frame time as the app sees it. deltaTime is the real frame time scaled by the global time
// scale (0 stops scaled animations); the unscaled values serve delays, cooldowns and retries.
#include <cstdint>

namespace platform {

class Clock;

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double TimeSinceStart();          // scaled
  static double UnscaledTime();            // real (or manual) seconds at the start of this frame
  static double RealtimeSinceStartup();    // read live from the clock
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int64_t FrameCount();

  // The runtime's side.
  static void SetClock(Clock* clock);
  static Clock* GetClock();
  static void BeginFrame(double now);
  static void Reset();
};

}  // namespace platform
