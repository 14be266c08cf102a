// Tasks, frame waits, real-time delays and the main-thread queue, on the manual clock.
#include <gtest/gtest.h>

#include <thread>

#include "platform/async/main_thread.h"
#include "platform/async/scheduler.h"
#include "platform/async/task.h"
#include "platform/core/unhandled_errors.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/time/time.h"

namespace {

using platform::Task;

// Drives a runtime by hand, one RunFrame at a time. The clock is declared before the runtime,
// which is built on it, so it also outlives it. The error handler captures this fixture, so
// TearDown must remove it before the members go.
class AsyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UnhandledErrors::SetHandler([this](std::exception_ptr e, const std::string&) {
      errors.push_back(platform::UnhandledErrors::Describe(e).second);
    });
  }
  void TearDown() override { platform::UnhandledErrors::SetHandler(nullptr); }

  platform::ManualClock clock{60};
  platform::Runtime runtime{clock};
  std::vector<std::string> errors;
  std::vector<std::string> trace;
};

Task<int> CountFrames(std::vector<std::string>& trace, int frames) {
  trace.push_back("begin");
  for (int i = 0; i < frames; ++i) {
    co_await platform::NextFrame();
    trace.push_back("frame" + std::to_string(platform::Time::FrameCount()));
  }
  co_return frames * 10;
}

Task<void> Outer(std::vector<std::string>& trace) {
  // With two frames the inner task returns 2 * 10, so the last entry is "got20".
  int value = co_await CountFrames(trace, 2);
  trace.push_back("got" + std::to_string(value));
}

TEST_F(AsyncTest, TaskRunsToItsFirstWaitAndResumesOncePerFrame) {
  // Uses up frame 1 so that the two waits end in frames 2 and 3; the last RunFrame below must add
  // nothing.
  runtime.RunFrame();  // frame 1
  Outer(trace).Detach();
  EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
  runtime.RunFrame();
  runtime.RunFrame();
  runtime.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"begin", "frame2", "frame3", "got20"}));
}

Task<void> Sleeper(std::vector<std::string>& trace, double ms) {
  co_await platform::RealDelay(ms);
  trace.push_back("woke at " + std::to_string(platform::Time::FrameCount()));
}

TEST_F(AsyncTest, RealDelayIgnoresTheTimeScale) {
  runtime.RunFrame();
  platform::Time::SetTimeScale(0);
  Sleeper(trace, 1000).Detach();
  // The sleep starts in frame 1. At 60 frames a second, 59 more frames make about 983 ms, just
  // short of 1000; the next one, frame 61, ends it.
  for (int i = 0; i < 59; ++i) runtime.RunFrame();
  EXPECT_TRUE(trace.empty());
  runtime.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"woke at 61"}));
  EXPECT_EQ(platform::Time::DeltaTime(), 0.0f);
}

Task<void> Thrower() {
  // Waiting first makes the throw happen inside a later RunFrame, not in the code that started the
  // task.
  co_await platform::NextFrame();
  throw std::runtime_error("late failure");
}

Task<void> Catcher(std::vector<std::string>& trace) {
  try {
    co_await Thrower();
  } catch (const std::exception& e) {
    trace.push_back(std::string("caught ") + e.what());
  }
}

TEST_F(AsyncTest, ErrorsReachTheAwaiterOrTheUnhandledHandler) {
  runtime.RunFrame();
  Catcher(trace).Detach();
  // Nobody awaits this one, so its error goes to the handler; the one Catcher awaits must not show
  // up there too.
  Thrower().Detach();
  runtime.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"caught late failure"}));
  EXPECT_EQ(errors, (std::vector<std::string>{"late failure"}));
}

TEST_F(AsyncTest, RunningTasksAreDestroyedAtShutdown) {
  Sleeper(trace, 1e9).Detach();
  Outer(trace).Detach();
  runtime.Shutdown();  // LeakSanitizer checks that the frames are gone
  EXPECT_EQ(runtime.GetScheduler().WaitingCount(), 0u);
}

TEST_F(AsyncTest, MainThreadQueueRunsPostsFromOtherThreadsInOrder) {
  std::thread worker([this] {
    for (int i = 0; i < 3; ++i)
      platform::MainThread::Post([this, i] { trace.push_back(std::to_string(i)); });
  });
  // Joining first means all three posts are queued, and no other thread can touch the trace, when
  // it is read.
  worker.join();
  EXPECT_TRUE(trace.empty());
  runtime.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"0", "1", "2"}));
}

}  // namespace
