#include "platform/core/main_loop_wake.h"

#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

struct WakeState {
  std::mutex mutex;
  std::condition_variable changed;
  bool signalled = false;
};

// Never destroyed: a transfer that ends at exit signals from the HTTP worker's destructor, which
// may run after this file's statics are gone.
WakeState& State() {
  static auto* state = new WakeState;
  return *state;
}

}  // namespace

void MainLoopWake::Signal() {
  WakeState& s = State();
  {
    std::lock_guard lock(s.mutex);
    s.signalled = true;
  }
  s.changed.notify_one();
}

bool MainLoopWake::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  WakeState& s = State();
  std::unique_lock lock(s.mutex);
  bool signalled = s.changed.wait_until(lock, deadline, [&s] { return s.signalled; });
  s.signalled = false;
  return signalled;
}

}  // namespace platform
