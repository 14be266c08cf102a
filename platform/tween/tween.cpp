#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/unhandled_errors.h"
#include "platform/tween/tween_manager.h"

namespace platform {

namespace {
// Frame deltas are rounded to float; a playhead this close to the end is at the end, so a tween
// of one second at 60 frames a second completes on its 60th frame rather than its 61st.
constexpr double kEndTolerance = 1e-5;
}  // namespace

void Tween::Kill(bool complete) {
  if (_killed) return;
  if (_inSequence)
    throw InvalidOperationError("A tween inside a sequence is killed through its sequence.");
  // Keep this tween alive through callbacks that drop the last handle to it.
  auto self = shared_from_this();
  if (complete && !_complete) GoTo(Duration());
  Dispose();
}

TweenPtr Tween::SetEase(const AnimationCurve& curve) {
  if (curve.Length() == 0)
    _ease.reset();
  else
    _ease = curve;
  return shared_from_this();
}

TweenPtr Tween::SetUnscaledTime(bool unscaled) {
  _unscaled = unscaled;
  return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
  _onComplete.push_back(std::move(callback));
  return shared_from_this();
}

TweenPtr Tween::OnKill(std::function<void()> callback) {
  _onKill.push_back(std::move(callback));
  return shared_from_this();
}

float Tween::EasedFraction(float elapsed) const {
  float duration = Duration();
  float p = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
  if (!_ease) return p;
  return _ease->Evaluate(p * _ease->LastKeyTime());
}

void Tween::Track(const TweenPtr& tween) {
  TweenManager::Add(tween);
}

void Tween::GoTo(double elapsed) {
  if (!_started) {
    _started = true;
    Startup();
  }
  double duration = Duration();
  _elapsed = elapsed >= duration - kEndTolerance ? duration : std::max(0.0, elapsed);
  Render(static_cast<float>(_elapsed));
  // A callback inside Render may have killed or completed this tween already.
  if (_killed || _complete) return;
  if (_elapsed >= Duration()) {
    _complete = true;
    RunCallbacks(_onComplete);
  }
}

void Tween::Advance(float delta) {
  auto self = shared_from_this();
  GoTo(_started ? _elapsed + delta : 0.0);
  if (_complete) Dispose();
}

void Tween::Dispose() {
  if (_killed) return;
  _killed = true;
  DisposeContents();
  RunCallbacks(_onKill);
}

void Tween::RunCallbacks(const std::vector<std::function<void()>>& callbacks) {
  // A callback may add callbacks to this very tween; those are for a later event.
  auto snapshot = callbacks;
  for (auto& callback : snapshot) {
    try {
      if (callback) callback();
    } catch (...) {
      UnhandledErrors::Report(std::current_exception(), "tween callback");
    }
  }
}

}  // namespace platform
