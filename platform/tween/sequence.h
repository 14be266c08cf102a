#pragma once
// A container of tweens on one timeline. It is filled in the call that creates it and plays by
// itself from the next tween update; its duration is the end of its latest tween (0 when
// empty: it then completes at its first update). Each tween takes its from-values when the
// playhead reaches it, so `Append` after a tween of the same property continues from its end.
//
//   auto seq = Tweens::Sequence();
//   seq->Append(Tweens::AnchorPosX(page, 0, 0.3f));   // at the current end (0 here)
//   seq->Insert(0, Tweens::AnchorPosY(page, 0, 0.3f)); // alongside, from the start
//
// Completion runs the tweens' complete callbacks in timeline order, then the sequence's; disposal
// runs the tweens' kill callbacks, then the sequence's.
#include <memory>
#include <vector>

#include "platform/tween/tween.h"

namespace platform {

class Sequence : public Tween {
 public:
  // An empty, playing sequence.
  static SequencePtr Create();

  float Duration() const override { return _duration; }
  size_t TweenCount() const { return _entries.size(); }

  // Adds a tween at the current end of the timeline.
  SequencePtr Append(const TweenPtr& tween);
  // Adds a tween at `atTime` seconds (0 or later) from the start.
  SequencePtr Insert(float atTime, const TweenPtr& tween);
  // Only a sequence that has not started (and is not itself inside a sequence) takes tweens,
  // and only tweens that have not started and are in no sequence: InvalidOperationError else.

 protected:
  void Render(float elapsed) override;
  void DisposeContents() override;

 private:
  Sequence() = default;
  void CheckCanAdd(const TweenPtr& tween) const;

  struct Entry {
    TweenPtr tween;
    float start;
  };
  std::vector<Entry> _entries;  // by start time, then by order of adding
  float _duration = 0;
};

}  // namespace platform
