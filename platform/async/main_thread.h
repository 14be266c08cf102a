#pragma once
// The only way another thread reaches app code: post a function, and the main thread runs it at
// frame step 3 of the running runtime, in posting order. The queue is the runtime's
// (`MainQueue`): a function posted while no runtime runs, or kept past the end of its run, is
// dropped, never run by a later runtime.
#include <functional>
#include <memory>

#include "platform/async/main_queue.h"

namespace platform {

class MainThread {
 public:
  // Any thread: to the running runtime's queue; dropped when none runs.
  static void Post(std::function<void()> fn);
  // Main thread: runs what the running runtime's queue holds (the runtime's step 3 does this).
  static void Drain();
  // Any thread: the running runtime's queue, kept alive for the caller; null when none runs.
  static std::shared_ptr<MainQueue> Running();
};

}  // namespace platform
