#pragma once
// Plays every standalone tween (and sequence) once a frame, at the Tweens step of the frame loop,
// in order of creation: of two tweens on one property the later one sets it last. It hooks into
// the running Runtime when the first tween is made, and forgets its tweens (without callbacks)
// when that runtime shuts down.
#include <cstddef>
#include <vector>

#include "platform/tween/tween.h"

namespace platform {

class TweenManager {
 public:
  static TweenManager& Instance();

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
  struct HookGuard;
  TweenManager() = default;
  void Add(const TweenPtr& tween);
  void HookIntoRuntime();
  void Detach();

  std::vector<TweenPtr> _tweens;
  bool _hooked = false;
};

}  // namespace platform
