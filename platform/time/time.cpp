/*
 * Forwards static calls to the FrameTime of the current run, looking the run up again on each
 * call, so nothing is held from one run to the next.
 */
#include "platform/time/time.h"

#include "platform/core/run_context.h"
#include "platform/time/frame_time.h"

namespace platform {

const FrameTime& Time::Running() {
  static const FrameTime idle;
  RunContext* context = RunContext::Running();
  return context && context->time ? *context->time : idle;
}

float Time::DeltaTime() {
  return Running().DeltaTime();
}
float Time::UnscaledDeltaTime() {
  return Running().UnscaledDeltaTime();
}
double Time::TimeSinceStart() {
  return Running().TimeSinceStart();
}
double Time::UnscaledTime() {
  return Running().UnscaledTime();
}
double Time::RealtimeSinceStartup() {
  return Running().RealtimeSinceStartup();
}
float Time::TimeScale() {
  return Running().TimeScale();
}
int64_t Time::FrameCount() {
  return Running().FrameCount();
}
// Null outside a run: the idle frame time has no clock.
Clock* Time::GetClock() {
  return Running().GetClock();
}

// Does not go through Running(), whose const result may be the shared idle object.
void Time::SetTimeScale(float scale) {
  RunContext* context = RunContext::Running();
  if (context && context->time) context->time->SetTimeScale(scale);
}

}  // namespace platform
