// The owner-checked hand-off: work runs on the main thread in posting order while its owner
// lives, never after the owner is gone, and other threads may post at any time.
#include "platform/async/hand_off.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"

namespace platform {
namespace {

class HandOffTest : public ::testing::Test {
 protected:
  ManualClock clock{60};
  Runtime runtime{clock};        // the queue is the running runtime's
  std::vector<std::string> ran;  // main thread only
};

TEST_F(HandOffTest, RunsInPostingOrderAcrossOwnersAndPlainPosts) {
  HandOff a, b;
  a.Post([this] { ran.push_back("a1"); });
  b.GetLink().Post([this] { ran.push_back("b1"); });
  MainThread::Post([this] { ran.push_back("plain"); });
  a.GetLink().Post([this] { ran.push_back("a2"); });
  EXPECT_TRUE(ran.empty());  // nothing runs before the drain
  MainThread::Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "b1", "plain", "a2"}));
}

TEST_F(HandOffTest, WorkOfAnOwnerDestroyedBeforeTheDrainDoesNotRun) {
  auto captured = std::make_shared<int>(0);
  HandOff::Link link = [&] {
    HandOff survivor;
    auto gone = std::make_unique<HandOff>();
    HandOff::Link l = gone->GetLink();
    l.Post([this, captured] { ran.push_back("gone"); });
    survivor.Post([this] { ran.push_back("survivor"); });
    EXPECT_TRUE(l.OwnerAlive());
    gone.reset();
    EXPECT_FALSE(l.OwnerAlive());
    // A link kept past its owner (an SDK listener that outlives the unit) may still post.
    l.Post([this] { ran.push_back("late"); });
    MainThread::Drain();
    return l;
  }();
  EXPECT_EQ(ran, std::vector<std::string>{"survivor"});
  // The dropped work's captures are released at the drain, on the main thread.
  EXPECT_EQ(captured.use_count(), 1);
  EXPECT_FALSE(link.OwnerAlive());
}

// Several threads post through copies of the links while the main thread drains and, half-way,
// destroys one owner. The ThreadSanitizer build runs this one to find races in the queue and
// the liveness flag.
TEST_F(HandOffTest, ManyThreadsPostWhileTheMainThreadDrainsAndDestroysAnOwner) {
  constexpr int kThreads = 4;
  constexpr int kPostsEach = 400;  // half before the owner goes, half after
  HandOff kept;
  auto dropped = std::make_unique<HandOff>();
  HandOff::Link keptLink = kept.GetLink(), droppedLink = dropped->GetLink();
  std::vector<std::vector<int>> keptRuns(kThreads);  // main thread only
  bool droppedGone = false;                          // main thread only
  int droppedRunsAfterGone = 0;
  std::atomic<int> halfDone{0}, finished{0};
  std::atomic<bool> gone{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t, keptLink, droppedLink] {
      for (int i = 0; i < kPostsEach; ++i) {
        if (i == kPostsEach / 2) {
          halfDone.fetch_add(1);
          while (!gone.load()) std::this_thread::yield();
        }
        keptLink.Post([&keptRuns, t, i] { keptRuns[t].push_back(i); });
        droppedLink.Post([&] { droppedRunsAfterGone += droppedGone ? 1 : 0; });
      }
      finished.fetch_add(1);
    });
  }
  while (halfDone.load() < kThreads) MainThread::Drain();
  dropped.reset();
  droppedGone = true;
  gone.store(true);
  while (finished.load() < kThreads) MainThread::Drain();
  for (auto& thread : threads) thread.join();
  MainThread::Drain();

  EXPECT_EQ(droppedRunsAfterGone, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(keptRuns[t].size(), static_cast<size_t>(kPostsEach)) << "thread " << t;
    for (int i = 0; i < kPostsEach; ++i) ASSERT_EQ(keptRuns[t][i], i) << "thread " << t;
  }
}

// Threads post, through links and straight to the running queue, while the main thread ends
// runs and starts new ones. Each run's closures carry the run's number: none may run in another
// run, and none may touch a runtime that has gone (ASan and the ThreadSanitizer build watch).
TEST(MainQueueTest, PostsFromOtherThreadsRaceRunsEndingAndNeverCrossIntoTheNextRun) {
  constexpr int kThreads = 3;
  constexpr int kRuns = 12;
  ManualClock clock{60};
  struct Published {
    std::mutex mutex;
    int run = -1;
    std::optional<HandOff::Link> link;
  } published;
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  int currentRun = -1;  // main thread only
  int crossed = 0, ranCount = 0;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      while (!stop.load()) {
        int run;
        std::optional<HandOff::Link> link;
        {
          std::lock_guard lock(published.mutex);
          run = published.run;
          link = published.link;
        }
        auto check = [&, run] {
          ++ranCount;
          if (run != currentRun) ++crossed;
        };
        if (link) link->Post(check);
        // Read without the lock: the run may end between the read and the post.
        MainThread::Post([&] { ++ranCount; });
        std::this_thread::yield();
      }
    });
  }
  // Every owner outlives its run, so only the end of its run's queue keeps its work out of the
  // next run.
  std::vector<std::unique_ptr<HandOff>> owners;
  for (int run = 0; run < kRuns; ++run) {
    auto runtime = std::make_unique<Runtime>(clock);
    auto& owner = owners.emplace_back(std::make_unique<HandOff>());
    currentRun = run;
    {
      std::lock_guard lock(published.mutex);
      published.run = run;
      published.link = owner->GetLink();
    }
    // At least four frames; the first run also waits (a bounded while in wall time) for some
    // posted work to have run, so the test exercises the queue even on a loaded machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int frame = 0;
         frame < 4 || (run == 0 && ranCount == 0 && std::chrono::steady_clock::now() < deadline);
         ++frame) {
      runtime->RunFrame();
      std::this_thread::yield();
    }
    runtime.reset();
    currentRun = -1;
    std::this_thread::yield();
  }
  stop.store(true);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(crossed, 0);
  EXPECT_GT(ranCount, 0);
}

}  // namespace
}  // namespace platform
