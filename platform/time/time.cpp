#include "platform/time/time.h"

#include <algorithm>

#include "platform/time/clock.h"

namespace platform {

namespace {
// A frame after a long stall must not throw animations far ahead.
constexpr double kMaxDeltaSeconds = 1.0 / 3.0;

struct TimeState {
  Clock* clock = nullptr;
  double frameStart = 0;
  float unscaledDelta = 0;
  float timeScale = 1;
  double scaledTime = 0;
  int64_t frame = 0;
};

TimeState& State() {
  static TimeState state;
  return state;
}
}  // namespace

float Time::DeltaTime() { return State().unscaledDelta * State().timeScale; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
double Time::TimeSinceStart() { return State().scaledTime; }
double Time::UnscaledTime() { return State().frameStart; }
double Time::RealtimeSinceStartup() {
  return State().clock ? State().clock->Now() : State().frameStart;
}
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
int64_t Time::FrameCount() { return State().frame; }

void Time::SetClock(Clock* clock) { State().clock = clock; }
Clock* Time::GetClock() { return State().clock; }

void Time::BeginFrame(double now) {
  auto& s = State();
  double delta = s.frame == 0 ? 0.0 : std::clamp(now - s.frameStart, 0.0, kMaxDeltaSeconds);
  s.frameStart = now;
  s.unscaledDelta = static_cast<float>(delta);
  s.scaledTime += delta * s.timeScale;
  ++s.frame;
}

void Time::Reset() { State() = TimeState{}; }

}  // namespace platform
