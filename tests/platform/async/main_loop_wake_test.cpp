// Another thread cuts the real clock's wait for the next frame short; a signal given before the
// wait is kept; frames brought forward leave the ticks where they were.
#include "platform/core/main_loop_wake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/time/clock.h"

namespace platform {
namespace {

TEST(MainLoopWakeTest, AWakeRunsTheNextFrameAtOnceAndTheTicksStay) {
  MainLoopWake::WaitUntil(std::chrono::steady_clock::now());  // nothing left from before
  RealClock clock(1.0);                                       // a frame a second

  MainLoopWake::Signal();
  double kept = clock.AdvanceFrame();
  EXPECT_LT(kept, 0.5) << "a signal before the wait is kept";

  std::thread worker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MainLoopWake::Signal();
  });
  double woken = clock.AdvanceFrame();
  worker.join();
  EXPECT_LT(woken, 0.5) << "a signal during the wait ends it";

  double tick = clock.AdvanceFrame();
  EXPECT_GE(tick, 0.99) << "the frames brought forward came before the first tick, not instead";
}

}  // namespace
}  // namespace platform
