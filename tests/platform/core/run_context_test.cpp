// A runtime owns its run's state: one made after another starts from nothing the first one set.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/hand_off.h"
#include "platform/async/main_thread.h"
#include "platform/async/scheduler.h"
#include "platform/async/task.h"
#include "platform/core/random.h"
#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/time/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using platform::Runtime;

// Loops without end, so once started it stays in the scheduler until the runtime that holds it is
// gone.
platform::Task<void> CountFrames(int& frames) {
  for (;;) {
    co_await platform::NextFrame();
    ++frames;
  }
}

TEST(RunContextTest, ASecondRuntimeSeesNothingTheFirstOneSet) {
  platform::ManualClock clock{60};
  tessary_test::TempDir folder;
  int ranInSecond = 0;
  int framesSeenByTask = 0;
  {
    // Both runtimes share one clock, so the frame count going back to 0 later has to come from the
    // new runtime and not from a fresh clock.
    Runtime first(clock);
    platform::EventSystem::Install(first);
    for (int i = 0; i < 5; ++i) first.RunFrame();
    platform::Time::SetTimeScale(0.25f);
    platform::Screen::SetSize(540, 960);
    platform::Screen::SetSafeArea({0, 100, 540, 800});
    platform::AppFolders::Set(folder.File("data"), folder.File("assets"));
    platform::Device::Configure({"true", folder.File("game"), "de"});
    first.GetRandom().Next();
    // Left for a next frame that this run never has.
    platform::InputQueue::PointerDown({10, 10});
    platform::InputQueue::BackKey();
    platform::MainThread::Post([&ranInSecond] { ++ranInSecond; });
    // Started after the last RunFrame of this run, so it stops at its first wait and the counter
    // stays 0 unless a later runtime resumes it.
    CountFrames(framesSeenByTask).Detach();
    // These assertions prove that the state really was set; without them the checks on the second
    // runtime could pass because nothing had changed.
    ASSERT_EQ(first.GetScheduler().WaitingCount(), 1u);
    ASSERT_NE(platform::EventSystem::Current(), nullptr);
    ASSERT_EQ(platform::Time::TimeScale(), 0.25f);
    ASSERT_EQ(platform::Time::FrameCount(), 5);
    ASSERT_EQ(platform::RunContext::Running(), &first.Context());
  }
  EXPECT_EQ(platform::RunContext::Running(), nullptr);
  EXPECT_EQ(Runtime::Current(), nullptr);

  Runtime second(clock);
  EXPECT_EQ(Runtime::Current(), &second);
  EXPECT_EQ(second.GetScene().Context(), &second.Context());
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  EXPECT_EQ(platform::Time::FrameCount(), 0);
  EXPECT_EQ(platform::Screen::Width(), platform::Screen::kDefaultWidth);
  EXPECT_EQ(platform::Screen::Height(), platform::Screen::kDefaultHeight);
  // The default safe area is the whole default screen, not the inset 540 by 800 area set in the
  // first run.
  EXPECT_EQ(platform::Screen::SafeArea(), (platform::Rect{0, 0, 1080, 1920}));
  EXPECT_EQ(platform::AppFolders::PersistentDataPath(), "");
  EXPECT_EQ(platform::AppFolders::AssetsPath(), "");
  EXPECT_EQ(platform::Device::GetSettings().deviceLanguage, "");
  EXPECT_EQ(platform::Device::GetSettings().openWith, "xdg-open");
  // A new runtime's generator starts where a default-built Random does. The first run already drew
  // once, so a generator carried over would be one step ahead here.
  EXPECT_EQ(second.GetRandom().Next(), platform::Random().Next());
  EXPECT_EQ(platform::EventSystem::Current(), nullptr);
  EXPECT_TRUE(platform::InputQueue::Empty());
  EXPECT_EQ(second.GetScheduler().WaitingCount(), 0u);
  // Running frames gives leftover posts, tasks and input their chance to appear; the counters and
  // input checks below show that none did.
  second.RunFrame();
  second.RunFrame();
  EXPECT_EQ(ranInSecond, 0);
  EXPECT_EQ(framesSeenByTask, 0);
  EXPECT_FALSE(platform::Input::GetMouseButtonDown(0));
  EXPECT_FALSE(platform::Input::BackPressed());
  EXPECT_TRUE(platform::Input::FrameEvents().empty());
  EXPECT_EQ(platform::Time::FrameCount(), 2);
}

// Work handed to the main thread belongs to one run: posted between two runs, or through the
// queue or a hand-off of a run that has ended, it is dropped (its captures released), never run
// by the next runtime.
TEST(RunContextTest, AClosurePostedBetweenTwoRunsIsNotRunByTheSecond) {
  platform::ManualClock clock{60};
  // Serves as a leak probe: each closure that copies it raises the use count, so a count of 1
  // means that no closure holding it is still stored anywhere.
  auto captured = std::make_shared<int>(0);
  std::vector<std::string> ran;
  std::shared_ptr<platform::MainQueue> firstQueue;
  std::optional<platform::HandOff> firstOwner;
  {
    Runtime first(clock);
    // Holding the shared pointer keeps the queue object alive after its runtime ends, so that
    // posting to a closed queue can be tried.
    firstQueue = platform::MainThread::Running();
    ASSERT_EQ(firstQueue.get(), &first.GetMainQueue());
    firstOwner.emplace();  // made in the first run, kept past its end
    platform::MainThread::Post([&ran] { ran.push_back("first"); });
    first.RunFrame();
  }
  ASSERT_EQ(ran, std::vector<std::string>{"first"});
  EXPECT_EQ(platform::MainThread::Running(), nullptr);
  EXPECT_TRUE(firstQueue->IsClosed());
  // Three routes to the main thread while no runtime exists: the static call, the closed queue and
  // the old hand-off. Each must destroy its closure at once, which brings the count back to 1.
  platform::MainThread::Post([&ran, captured] { ran.push_back("between, plain"); });
  firstQueue->Post([&ran, captured] { ran.push_back("between, kept queue"); });
  firstOwner->Post([&ran, captured] { ran.push_back("between, hand-off"); });
  EXPECT_EQ(captured.use_count(), 1) << "dropped closures are not kept";

  Runtime second(clock);
  // The old queue is still held here, so the new one cannot reuse its address and the comparison
  // is reliable.
  EXPECT_NE(platform::MainThread::Running(), firstQueue);
  firstOwner->GetLink().Post([&ran, captured] { ran.push_back("second, first's hand-off"); });
  firstQueue->Post([&ran, captured] { ran.push_back("second, first's queue"); });
  // Made while the second runtime is current, so its post runs, and in order with the plain post
  // that follows it.
  platform::HandOff secondOwner;
  secondOwner.Post([&ran] { ran.push_back("second, hand-off"); });
  platform::MainThread::Post([&ran] { ran.push_back("second, plain"); });
  second.RunFrame();
  second.RunFrame();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second, hand-off", "second, plain"}));
  EXPECT_EQ(captured.use_count(), 1);
}

// The app's per-run state: one value per type, made on first use, gone with its runtime (newest
// first), so the next runtime makes its own.
struct Tracked {
  // Null means that the destruction goes unrecorded. A value made without a factory starts that
  // way until the test sets the pointer.
  std::vector<std::string>* destroyed = nullptr;
  std::string name;
  ~Tracked() {
    if (destroyed) destroyed->push_back(name);
  }
};
// A separate type gets a slot of its own, even though it derives from Tracked and adds nothing.
struct OtherTracked : Tracked {};

TEST(RunContextTest, SlotsAreMadeOncePerRunAndDestroyedWithTheRuntime) {
  platform::ManualClock clock{60};
  std::vector<std::string> destroyed;
  // Returns a factory, so a test can tell whether the slots called it. The factory copies the name
  // pointer, which is fine for the string literals passed here, and refers to the destroyed list,
  // which must outlive the values.
  auto make = [&](const char* name) {
    return [&destroyed, name] {
      auto value = std::make_unique<Tracked>();
      value->destroyed = &destroyed;
      value->name = name;
      return value;
    };
  };
  {
    Runtime first(clock);
    auto& slots = platform::RunContext::RunningSlots();
    EXPECT_EQ(&slots, &first.GetSlots());
    EXPECT_EQ(slots.Find<Tracked>(), nullptr);
    Tracked& made = slots.GetOrMake<Tracked>(make("first"));
    // The slot is already filled, so this factory is not called and the same object comes back.
    EXPECT_EQ(&slots.GetOrMake<Tracked>(make("never made")), &made);
    // Get needs no factory. Both calls must reach the same object, or the name and the list
    // pointer would land on different ones and the order check below would fail.
    slots.Get<OtherTracked>().destroyed = &destroyed;
    slots.Get<OtherTracked>().name = "first, other";
    EXPECT_EQ(slots.Find<Tracked>(), &made);
  }
  // Tracked was made first and OtherTracked second, so they are destroyed the other way round.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"first, other", "first"}));
  EXPECT_THROW(platform::RunContext::RunningSlots(), std::logic_error);

  Runtime second(clock);
  EXPECT_EQ(second.GetSlots().Find<Tracked>(), nullptr);
  EXPECT_EQ(second.GetSlots().GetOrMake<Tracked>(make("second")).name, "second");
  // Clear destroys the values while the runtime goes on, so the slot can be found empty again
  // without ending the run.
  second.GetSlots().Clear();  // a relaunch inside the run
  EXPECT_EQ(destroyed.back(), "second");
  EXPECT_EQ(second.GetSlots().Find<Tracked>(), nullptr);
}

// With no runtime to hold state, the setters for time, screen and input do nothing and reads give
// the defaults. Setting the folders throws instead, while reading them gives an empty path.
TEST(RunContextTest, WithoutARuntimeTimeScreenAndInputAreIdleAndKeepNothing) {
  platform::Time::SetTimeScale(0);
  platform::Screen::SetSize(10, 10);
  platform::InputQueue::PointerDown({1, 1});
  EXPECT_TRUE(platform::InputQueue::Empty());
  EXPECT_EQ(platform::Input::TouchCount(), 0);
  EXPECT_THROW(platform::AppFolders::Set("/tmp", "/tmp"), std::logic_error);
  EXPECT_EQ(platform::AppFolders::PersistentDataPath(), "");
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  EXPECT_EQ(platform::Screen::Width(), platform::Screen::kDefaultWidth);
  EXPECT_EQ(platform::Time::FrameCount(), 0);
  EXPECT_EQ(platform::Time::GetClock(), nullptr);
}

TEST(RandomTest, ASeedGivesOneSequenceAndAnotherSeedAnother) {
  auto draws = [](uint64_t seed) {
    platform::Random random(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(random.Next());
    return out;
  };
  EXPECT_EQ(draws(42), draws(42));
  EXPECT_NE(draws(42), draws(43));
  // Drawing once before reseeding shows that Seed also resets the position: the next draw must be
  // the first of seed 42, not its second.
  platform::Random reseeded(7);
  reseeded.Next();
  reseeded.Seed(42);
  EXPECT_EQ(reseeded.Seed(), 42u);
  EXPECT_EQ(reseeded.Next(), draws(42)[0]);
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndReachEveryValue) {
  struct Case {
    int min, max;
  };
  for (Case c : {Case{0, 0}, Case{0, 1}, Case{-3, 3}, Case{5, 11}, Case{-1, 0}}) {
    // Seeding from the width of the range makes each run repeat the same draws, so the check that
    // every value turns up cannot fail by chance now and then.
    platform::Random random(static_cast<uint64_t>(c.max - c.min));
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      seen.insert(v);
    }
    // Both bounds are included: -3..3 must give 3 - (-3) + 1 = 7 different values, and 0..0 just
    // one.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1) << c.min << ".." << c.max;
  }
  platform::Random random;
  // Reversed bounds give the minimum, and an empty range gives 0, instead of dividing by a zero or
  // negative width.
  EXPECT_EQ(random.Range(4, 2), 4);
  EXPECT_EQ(random.Below(0), 0u);
  // This range holds 4294967296 values, one more than a 32-bit unsigned integer can store, so the
  // width has to be computed in a wider type or handled apart.
  random.Range(INT32_MIN, INT32_MAX);  // the full span must not overflow (UBSan)
  for (int i = 0; i < 1000; ++i) {
    float v = random.Value();
    ASSERT_GE(v, 0.0f);
    // The upper end is excluded: a draw may be 0 but must stay below 1.
    ASSERT_LT(v, 1.0f);
  }
}

}  // namespace
