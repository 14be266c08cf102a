/*
 * Parks suspended coroutines in two lists, one stamped with a frame number and one with a due
 * time, until RunDue resumes them.
 */
#include "platform/async/scheduler.h"

#include <stdexcept>

#include "platform/core/run_context.h"
#include "platform/time/frame_time.h"

namespace platform {

Scheduler& Scheduler::Running() {
  RunContext* context = RunContext::Running();
  if (!context || !context->scheduler)
    throw std::logic_error("a frame wait needs a running runtime to resume it");
  return *context->scheduler;
}

void Scheduler::ResumeAtNextFrame(std::coroutine_handle<> h) {
  _nextFrame.push_back({_time.FrameCount(), h});
}

void Scheduler::ResumeAfter(double realSeconds, std::coroutine_handle<> h) {
  // Stored as an absolute time: a 0.5 s delay asked for at 2.0 s is due at 2.5.
  _delays.push_back({_time.RealtimeSinceStartup() + realSeconds, h});
}

void Scheduler::RunDue() {
  int64_t frame = _time.FrameCount();
  double now = _time.RealtimeSinceStartup();
  // Collect first: a resumed coroutine registers its next wait, which must not run in this pass.
  std::vector<std::coroutine_handle<>> due;
  std::erase_if(_nextFrame, [&](const FrameWait& w) {
    // A wait registered in frame 10 stays while the count is 10 and goes at 11.
    if (w.frame >= frame) return false;
    due.push_back(w.h);
    return true;
  });
  std::erase_if(_delays, [&](const DelayWait& w) {
    if (w.due > now) return false;
    due.push_back(w.h);
    return true;
  });
  for (auto h : due) h.resume();
}

void Scheduler::Clear() {
  _nextFrame.clear();
  _delays.clear();
}

}  // namespace platform
