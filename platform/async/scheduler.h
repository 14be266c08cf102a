#pragma once
// Resumes coroutines waiting for the next frame or for a real-time delay, once per frame on the
// main thread (frame step 6). Each runtime has its own, counting on its own frame time.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class FrameTime;

class Scheduler {
 public:
  explicit Scheduler(const FrameTime& time) : _time(time) {}
  // The running runtime's scheduler, for the awaitables; throws std::logic_error when no runtime
  // runs, since nothing would ever resume the wait.
  static Scheduler& Running();

  void ResumeAtNextFrame(std::coroutine_handle<> h);
  void ResumeAfter(double realSeconds, std::coroutine_handle<> h);
  // Resumes what is due in this frame: next-frame waits registered in an earlier frame, and
  // delays whose time has come on the real (unscaled) clock.
  void RunDue();
  // Drops every waiting coroutine without resuming it (end of run, tests).
  void Clear();
  size_t WaitingCount() const { return _nextFrame.size() + _delays.size(); }

 private:
  struct FrameWait {
    int64_t frame;
    std::coroutine_handle<> h;
  };
  struct DelayWait {
    double due;
    std::coroutine_handle<> h;
  };
  const FrameTime& _time;
  std::vector<FrameWait> _nextFrame;
  std::vector<DelayWait> _delays;
};

// co_await NextFrame();  resumes at the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { Scheduler::Running().ResumeAtNextFrame(h); }
  void await_resume() const noexcept {}
};

// co_await RealDelay(ms);  resumes once `milliseconds` of real time have passed, checked per frame.
struct RealDelay {
  explicit RealDelay(double milliseconds) : ms(milliseconds) {}
  double ms;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    Scheduler::Running().ResumeAfter(ms / 1000.0, h);
  }
  void await_resume() const noexcept {}
};

}  // namespace platform
