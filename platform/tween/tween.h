#pragma once
// A tween drives something from its value when the tween starts to an end value over a duration,
// eased by a keyframed curve. It starts at the next tween update (so a sequence can be filled
// first), or where its sequence's playhead puts it. Callbacks run on the main thread; an error in
// one is an unhandled error and the tween carries on. The lifecycle: docs/tweening.md.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/tween/curve.h"

namespace platform {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Seconds from start to completion.
  virtual float Duration() const = 0;
  // Seconds played so far (0 until it starts).
  float Elapsed() const { return static_cast<float>(_elapsed); }

  // From creation until it has completed or been killed.
  bool IsPlaying() const { return !_complete && !_killed; }
  bool HasStarted() const { return _started; }
  bool IsComplete() const { return _complete; }
  bool IsKilled() const { return _killed; }
  bool IsInSequence() const { return _inSequence; }

  // Disposes of the tween. With `complete`, it first jumps to its end values (starting first if
  // it had not) and runs its complete callbacks, all inside this call; then the kill callbacks
  // run. A tween already killed is left alone. A tween inside a sequence is controlled through
  // its sequence: InvalidOperationError.
  void Kill(bool complete = false);

  // Eases by `curve` over its whole key span; without a curve (or with one without keys) the
  // tween is linear.
  TweenPtr SetEase(const AnimationCurve& curve);
  // Plays on unscaled time, so a time scale of 0 does not stop it. Ignored inside a sequence.
  TweenPtr SetUnscaledTime(bool unscaled = true);
  bool UsesUnscaledTime() const { return _unscaled; }
  // Adds a callback for completion (by itself or by Kill with completion).
  TweenPtr OnComplete(std::function<void()> callback);
  // Adds a callback for disposal; runs once, after completion or on Kill.
  TweenPtr OnKill(std::function<void()> callback);

 protected:
  Tween() = default;
  // Takes the from-values; runs once, when the tween first plays (or is completed unplayed).
  virtual void Startup() {}
  // Shows the state at `elapsed`, 0 to Duration().
  virtual void Render(float elapsed) = 0;
  // Kills what the tween holds before its own kill callbacks run.
  virtual void DisposeContents() {}
  // The eased fraction at `elapsed`: 0 at the start, 1 at the end, beyond for overshooting curves.
  float EasedFraction(float elapsed) const;
  // Registers a new standalone tween with the tween manager.
  static void Track(const TweenPtr& tween);

 private:
  friend class Sequence;
  friend class TweenManager;

  // Moves the playhead (starting first when needed), completing at the end.
  void GoTo(double elapsed);
  // One frame of a standalone tween.
  void Advance(float delta);
  // Marks killed and runs the kill callbacks; once.
  void Dispose();
  static void RunCallbacks(const std::vector<std::function<void()>>& callbacks);

  std::optional<AnimationCurve> _ease;
  std::vector<std::function<void()>> _onComplete;
  std::vector<std::function<void()>> _onKill;
  // Summed in double so that frame deltas add up to the duration on the expected frame.
  double _elapsed = 0;
  bool _unscaled = false;
  bool _started = false;
  bool _complete = false;
  bool _killed = false;
  bool _inSequence = false;
};

}  // namespace platform
