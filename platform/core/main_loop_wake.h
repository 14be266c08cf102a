#pragma once
// Cuts the main loop's wait for its next frame short when another thread has finished something
// the main thread polls for (a transfer's end), so the app reacts at once rather than at the
// next frame tick. A signal given while no one waits is kept for the next wait, so none is lost
// between a frame's poll and its wait. Any thread may signal; the main thread waits.
#include <chrono>

namespace platform {

class MainLoopWake {
 public:
  static void Signal();
  // Until `deadline` or a signal, whichever is first; true when a signal ended it (a kept one
  // at once). Takes the signal.
  static bool WaitUntil(std::chrono::steady_clock::time_point deadline);
};

}  // namespace platform
