// Tweens and sequences in the frame loop: when they start, kill with completion inside the call,
// kill callbacks once, the playing window, the timeline, scaled time and re-entrant callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/unhandled_errors.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/time/time.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"

using platform::SequencePtr;
using platform::TweenPtr;
using platform::Tweens;

namespace {

// 8 frames a second: every frame advances time by exactly 1/8 s.
constexpr int kFps = 8;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UnhandledErrors::SetHandler([this](std::exception_ptr e, const std::string& where) {
      errors.push_back(platform::UnhandledErrors::Describe(e).second + " @ " + where);
    });
    clock = std::make_unique<platform::ManualClock>(kFps);
    runtime = std::make_unique<platform::Runtime>(*clock);
    Frames(1);  // the first frame has no delta; from here on each frame is 1/8 s
  }
  void TearDown() override {
    runtime.reset();
    platform::UnhandledErrors::SetHandler(nullptr);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->RunFrame();
  }
  // A tween of `value` with a trace of its callbacks.
  TweenPtr To(float& value, float to, float duration, const std::string& tag = "") {
    auto tween =
        Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, to, duration);
    if (!tag.empty()) Watch(tween, tag);
    return tween;
  }
  void Watch(const TweenPtr& tween, const std::string& tag) {
    tween->OnComplete([this, tag] { trace.push_back("complete:" + tag); });
    tween->OnKill([this, tag] { trace.push_back("kill:" + tag); });
  }

  std::unique_ptr<platform::ManualClock> clock;
  std::unique_ptr<platform::Runtime> runtime;
  std::vector<std::string> trace;
  std::vector<std::string> errors;
};

using Trace = std::vector<std::string>;

TEST_F(TweenTest, StartsAtTheNextUpdateAndTakesItsFromValueThen) {
  float value = 0;
  auto tween = To(value, 8, 1, "t");
  value = 4;  // set after creation, before the start: this is the from-value
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_FALSE(tween->HasStarted());

  Frames(1);  // starts, shows the state at 0; time counts from here
  EXPECT_TRUE(tween->HasStarted());
  EXPECT_FLOAT_EQ(value, 4);
  Frames(4);
  EXPECT_FLOAT_EQ(value, 6);
  Frames(3);
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_TRUE(trace.empty());
  Frames(1);  // one second after the start
  EXPECT_FLOAT_EQ(value, 8);
  EXPECT_FALSE(tween->IsPlaying());
  EXPECT_EQ(trace, (Trace{"complete:t", "kill:t"}));
}

TEST_F(TweenTest, CompletesOnTheFrameItsDurationIsReached) {
  // Frame deltas are float roundings of 1/fps; they must not push the end a frame late.
  struct Case {
    int fps;
    float duration;
    int frames;
  };
  for (auto c : {Case{60, 1, 60}, Case{25, 1, 25}, Case{50, 2, 100}, Case{100, 0.3f, 30},
                 Case{60, 10, 600}}) {
    SCOPED_TRACE(c.fps);
    runtime.reset();
    platform::ManualClock fpsClock(c.fps);
    runtime = std::make_unique<platform::Runtime>(fpsClock);
    Frames(1);
    float v = 0;
    auto tween = To(v, 1, c.duration);
    Frames(1 + c.frames - 1);  // the start, then one frame short
    EXPECT_TRUE(tween->IsPlaying());
    Frames(1);
    EXPECT_FALSE(tween->IsPlaying());
    runtime.reset();
  }
}

TEST_F(TweenTest, KillWithCompletionEndsInsideTheCallAndCallbacksRunOnce) {
  // Killed at various moments: before the sequence started, right at its start, midway, and
  // after it had completed by itself.
  for (int framesBeforeKill : {0, 1, 5, 20}) {
    SCOPED_TRACE(framesBeforeKill);
    trace.clear();
    float x = 0, y = 0;
    auto sequence = Tweens::Sequence();
    sequence->Append(To(x, 10, 1, "x"));
    sequence->Insert(0, To(y, 20, 2, "y"));
    Watch(sequence, "seq");
    sequence->OnKill([&] {
      trace.push_back("values " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    });
    Frames(framesBeforeKill);

    sequence->Kill(true);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
    EXPECT_FALSE(sequence->IsPlaying());
    EXPECT_EQ(trace, (Trace{"complete:x", "complete:y", "complete:seq", "kill:x", "kill:y",
                            "kill:seq", "values 10,20"}));

    x = -1;  // nothing drives it any more
    sequence->Kill(true);
    Frames(20);
    EXPECT_FLOAT_EQ(x, -1);
    EXPECT_EQ(trace.size(), 7u);
  }
}

TEST_F(TweenTest, KillWithoutCompletionLeavesValuesWhereTheyAre) {
  float x = 0;
  auto sequence = Tweens::Sequence()->Append(To(x, 8, 1, "x"));
  Watch(sequence, "seq");
  Frames(5);  // start + 4 frames: halfway
  sequence->Kill();
  EXPECT_FLOAT_EQ(x, 4);
  EXPECT_EQ(trace, (Trace{"kill:x", "kill:seq"}));
  Frames(10);
  EXPECT_FLOAT_EQ(x, 4);
}

TEST_F(TweenTest, DurationZeroEndsAtTheNextUpdateNotInTheCall) {
  float fill = 0;
  auto empty = Tweens::Sequence();
  Watch(empty, "empty");
  auto instant = Tweens::Sequence()->Append(To(fill, 1, 0));
  Watch(instant, "instant");
  EXPECT_TRUE(trace.empty());
  EXPECT_FLOAT_EQ(fill, 0);
  EXPECT_TRUE(empty->IsPlaying());

  Frames(1);
  EXPECT_EQ(trace, (Trace{"complete:empty", "kill:empty", "complete:instant", "kill:instant"}));
  EXPECT_FLOAT_EQ(fill, 1);
  EXPECT_FALSE(empty->IsPlaying());
}

TEST_F(TweenTest, IsPlayingUntilTheEndAndAlreadyFalseInsideTheEndCallbacks) {
  float v = 0;
  std::vector<bool> seen;
  auto byItself = Tweens::Sequence()->Append(To(v, 1, 0.5f));
  byItself->OnComplete([&] { seen.push_back(byItself->IsPlaying()); });
  byItself->OnKill([&] { seen.push_back(byItself->IsPlaying()); });
  auto killed = Tweens::Sequence()->Append(To(v, 1, 0.5f));
  killed->OnKill([&] { seen.push_back(killed->IsPlaying()); });

  Frames(4);  // start + 3/8 s
  EXPECT_TRUE(byItself->IsPlaying());
  killed->Kill(true);
  Frames(1);
  EXPECT_FALSE(byItself->IsPlaying());
  EXPECT_EQ(seen, (std::vector<bool>{false, false, false}));
}

TEST_F(TweenTest, InsertAtZeroRunsAlongsideAppendRunsAfter) {
  float x = 0, y = 0, z = 0;
  auto side = Tweens::Sequence();
  side->Append(To(x, 8, 1));
  side->Insert(0, To(y, 16, 1));
  EXPECT_FLOAT_EQ(side->Duration(), 1);

  // Two tweens of one property in a row: the second takes its from-value where the first ended.
  auto chain = Tweens::Sequence();
  chain->Append(To(z, 10, 1));
  chain->Append(To(z, 20, 1));
  EXPECT_FLOAT_EQ(chain->Duration(), 2);

  Frames(5);  // start + 1/2 s
  EXPECT_FLOAT_EQ(x, 4);
  EXPECT_FLOAT_EQ(y, 8);
  EXPECT_FLOAT_EQ(z, 5);
  Frames(8);  // 1.5 s
  EXPECT_FALSE(side->IsPlaying());
  EXPECT_FLOAT_EQ(z, 15);
  EXPECT_TRUE(chain->IsPlaying());
}

TEST_F(TweenTest, TheEaseMapsTheWholeKeySpan) {
  // Keys over 0..2 s of curve time; the tween lasts 1 s, so halfway evaluates the curve at 1.
  float v = 0;
  To(v, 100, 1)->SetEase(platform::AnimationCurve({{0, 0, 0, 0}, {1, 1.2f, 0, 0}, {2, 1, 0, 0}}));
  Frames(5);
  EXPECT_FLOAT_EQ(v, 120);  // overshoots
  Frames(4);
  EXPECT_FLOAT_EQ(v, 100);
}

TEST_F(TweenTest, ScaledTimeStopsAtTimeScaleZeroUnscaledGoesOn) {
  float scaled = 0, unscaled = 0;
  To(scaled, 8, 1);
  To(unscaled, 8, 1)->SetUnscaledTime();
  Frames(1);
  platform::Time::SetTimeScale(0);
  Frames(4);
  EXPECT_FLOAT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 4);
  platform::Time::SetTimeScale(1);
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 2);
}

TEST_F(TweenTest, OfTwoTweensOnOnePropertyTheLaterSetsItLast) {
  float bar = 0;
  To(bar, 1, 1);
  To(bar, 0.5f, 0.5f);
  Frames(3);  // start + 1/4 s: the later tween is halfway from 0 to 0.5
  EXPECT_FLOAT_EQ(bar, 0.25f);
  Frames(4);  // the later one is done; the earlier one goes on from where it was
  EXPECT_FLOAT_EQ(bar, 0.75f);
  Frames(2);
  EXPECT_FLOAT_EQ(bar, 1);
}

TEST_F(TweenTest, RefusesChangesAMovingSequenceCouldNotHonour) {
  float v = 0;
  auto started = Tweens::Sequence();
  auto startedTween = To(v, 1, 1);
  auto inOther = To(v, 1, 1);
  auto other = Tweens::Sequence()->Append(inOther);
  Frames(1);
  auto late = Tweens::Sequence();

  EXPECT_THROW(started->Append(To(v, 1, 1)), platform::InvalidOperationError);
  EXPECT_THROW(late->Append(startedTween), platform::InvalidOperationError);
  EXPECT_THROW(late->Append(inOther), platform::InvalidOperationError);
  EXPECT_THROW(late->Append(late), platform::ArgumentError);
  EXPECT_THROW(late->Insert(-1, To(v, 1, 1)), platform::ArgumentOutOfRangeError);
  EXPECT_THROW(inOther->Kill(), platform::InvalidOperationError);
  // A sequence inside another is closed, so it cannot take its own parent.
  auto a = Tweens::Sequence();
  auto b = Tweens::Sequence();
  a->Append(b);
  EXPECT_THROW(b->Append(a), platform::InvalidOperationError);
}

TEST_F(TweenTest, CallbacksMayStartKillAndThrow) {
  float v = 0, w = 0;
  SequencePtr next;
  auto first = Tweens::Sequence()->Append(To(v, 1, 0.25f));
  auto victim = To(w, 8, 1, "victim");
  first->OnKill([&] {
    trace.push_back("first ends");
    victim->Kill();  // killed in the same pass, before its own turn
    next = Tweens::Sequence();
    Watch(next, "next");
  });
  first->OnComplete([] { throw std::runtime_error("listener broke"); });

  Frames(3);  // start + 1/4 s: `first` completes
  EXPECT_EQ(trace, (Trace{"first ends", "kill:victim"}));
  EXPECT_EQ(errors, (std::vector<std::string>{"listener broke @ tween callback"}));
  EXPECT_FLOAT_EQ(w, 1);  // killed before its turn in this pass: still at its 1/8 s value
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->IsPlaying());  // made during the update: starts at the next one
  Frames(1);
  EXPECT_EQ(trace.back(), "kill:next");
}

TEST_F(TweenTest, ASequenceKilledByOneOfItsTweensStopsMovingTheOthers) {
  float a = 0, b = 0;
  auto sequence = Tweens::Sequence();
  sequence->Append(To(a, 1, 0.25f)->OnComplete([&] { sequence->Kill(); }));
  sequence->Insert(0, To(b, 8, 1));
  Frames(2);
  EXPECT_FLOAT_EQ(b, 1);
  Frames(1);  // `a` completes and kills the sequence before `b` moves in this frame
  EXPECT_TRUE(sequence->IsKilled());
  EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweenTest, ARuntimeShuttingDownDropsItsTweensWithoutCallbacks) {
  float v = 0;
  To(v, 1, 1, "old");
  Frames(2);
  ASSERT_NE(platform::TweenManager::Running(), nullptr);
  EXPECT_EQ(platform::TweenManager::Running()->ActiveCount(), 1u);
  runtime.reset();
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(platform::TweenManager::Running(), nullptr);

  // The next runtime gets a fresh manager hook.
  runtime = std::make_unique<platform::Runtime>(*clock);
  To(v, 5, 0, "new");
  Frames(1);
  EXPECT_FLOAT_EQ(v, 5);
  EXPECT_EQ(trace, (Trace{"complete:new", "kill:new"}));
}

}  // namespace
