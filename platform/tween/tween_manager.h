#pragma once
// Plays every standalone tween (and sequence) once a frame, at the Tweens step of the frame loop,
// in order of creation: of two tweens on one property the later one sets it last. Each runtime
// has its own, made and hooked into its Tweens step when the first tween of the run is made; it
// goes (with its tweens, without callbacks) when that runtime shuts down.
#include <cstddef>
#include <vector>

#include "platform/tween/tween.h"

namespace platform {

class TweenManager {
 public:
  // The running runtime's manager; null before its first tween or without a running runtime.
  static TweenManager* Running();

  // One frame: tweens made before this call start (at 0), the others move by the scaled or
  // unscaled delta, and those that reach their end complete and are disposed. Tweens made during
  // the call start at the next one.
  void Update(float scaledDelta, float unscaledDelta);
  // Kills every standalone tween, with completion when asked.
  void KillAll(bool complete = false);
  // Standalone tweens not yet disposed.
  size_t ActiveCount() const;

 private:
  friend class Tween;
  TweenManager() = default;
  // Gives a new tween to the running runtime's manager; with no runtime running (or one shutting
  // down) nothing would play it, so it is not kept.
  static void Add(const TweenPtr& tween);

  std::vector<TweenPtr> _tweens;
};

}  // namespace platform
