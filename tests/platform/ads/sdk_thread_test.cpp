// The SDK event thread: timed work runs inside the frame's tick on the SDK's own thread, user
// actions run synchronously, and errors in listeners reach the main thread.
#include "platform/ads/sdk_thread.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/core/unhandled_errors.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"

namespace platform::ads {
namespace {

class SdkThreadTest : public ::testing::Test {
 protected:
  void Record(const std::string& what) {
    std::lock_guard lock(mutex);
    ran.push_back(what);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Ran() {
    std::lock_guard lock(mutex);
    return ran;
  }
  std::mutex mutex;
  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
  ManualClock clock{60};
  Runtime runtime{clock};  // the main-thread queue is the running runtime's
  SdkThread thread{"test"};
};

TEST_F(SdkThreadTest, TimedWorkRunsInTheFirstTickAtOrAfterItsTimeInDueOrder) {
  thread.PostAt(0.5, [this] { Record("b@0.5"); });
  thread.PostAt(0.2, [this] { Record("a@0.2"); });
  thread.PostAt(1.0, [this] { Record("c@1.0"); });
  thread.PostAt(1.0, [this] { Record("d@1.0"); });

  struct Tick {
    double now;
    std::vector<std::string> ranSoFar;
  };
  const Tick ticks[] = {
      {0.1, {}},
      {0.49, {"a@0.2"}},
      {0.5, {"a@0.2", "b@0.5"}},
      {0.9, {"a@0.2", "b@0.5"}},
      {5.0, {"a@0.2", "b@0.5", "c@1.0", "d@1.0"}},
  };
  for (const auto& tick : ticks) {
    thread.AdvanceTo(tick.now);
    EXPECT_EQ(Ran(), tick.ranSoFar) << "after the tick at " << tick.now;
  }
  for (auto id : threads) EXPECT_EQ(id, thread.Id());
  EXPECT_NE(thread.Id(), std::this_thread::get_id());
}

TEST_F(SdkThreadTest, WorkDueAtOnceStillWaitsForTheNextTick) {
  thread.AdvanceTo(2);
  thread.PostAt(thread.Now(), [this] { Record("zero latency"); });
  // However long the thread is left alone, nothing runs between ticks.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(Ran().empty());
  thread.AdvanceTo(2);
  EXPECT_EQ(Ran(), std::vector<std::string>{"zero latency"});
}

TEST_F(SdkThreadTest, WorkThatReschedulesItselfRunsOncePerTick) {
  // A refresh with no interval must not spin inside one tick.
  std::function<void()> again = [&] {
    Record("refresh");
    thread.PostAt(0, again);
  };
  thread.PostAt(0, again);
  thread.AdvanceTo(1);
  thread.AdvanceTo(2);
  thread.AdvanceTo(3);
  EXPECT_EQ(Ran().size(), 3u);
}

TEST_F(SdkThreadTest, RunReturnsAfterTheWorkRanOnTheThreadAheadOfTimers) {
  thread.PostAt(0, [this] { Record("timer"); });
  thread.Run([this] { Record("action"); });
  EXPECT_EQ(Ran(), std::vector<std::string>{"action"});
  EXPECT_EQ(threads.at(0), thread.Id());

  // From the thread itself, inline.
  thread.Run([this] { thread.Run([this] { Record("nested"); }); });
  EXPECT_EQ(Ran().back(), "nested");
}

TEST_F(SdkThreadTest, StopDropsWhatHasNotRunAndLaterWork) {
  thread.PostAt(1, [this] { Record("never"); });
  thread.Stop();
  thread.Post([this] { Record("after stop"); });
  thread.Run([this] { Record("run after stop"); });
  thread.AdvanceTo(10);
  EXPECT_TRUE(Ran().empty());
  thread.Stop();  // again: nothing happens
}

TEST_F(SdkThreadTest, AnErrorInAListenerIsReportedOnTheMainThread) {
  std::vector<std::string> reports;
  UnhandledErrors::SetHandler([&](std::exception_ptr e, const std::string& where) {
    reports.push_back(UnhandledErrors::Describe(e).second + " @ " + where);
  });
  thread.Run([] { throw std::runtime_error("listener failed"); });
  thread.Run([this] { Record("still running"); });
  EXPECT_TRUE(reports.empty());  // not on the SDK thread
  MainThread::Drain();
  UnhandledErrors::SetHandler(nullptr);
  EXPECT_EQ(reports, std::vector<std::string>{"listener failed @ test SDK thread"});
  EXPECT_EQ(Ran(), std::vector<std::string>{"still running"});
}

}  // namespace
}  // namespace platform::ads
