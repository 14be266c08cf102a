#include "platform/tween/tween_manager.h"

#include <algorithm>

#include "platform/core/unhandled_errors.h"
#include "platform/runtime/runtime.h"
#include "platform/time/time.h"

namespace platform {

// Lives inside the runtime's step hook; the runtime drops its hooks when it shuts down, and with
// them this, which tells the manager that its tweens' targets are going away.
struct TweenManager::HookGuard {
  HookGuard() = default;
  HookGuard(const HookGuard&) = delete;
  HookGuard& operator=(const HookGuard&) = delete;
  ~HookGuard() { Instance().Detach(); }
};

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

void TweenManager::Add(const TweenPtr& tween) {
  HookIntoRuntime();
  _tweens.push_back(tween);
}

void TweenManager::HookIntoRuntime() {
  if (_hooked) return;
  Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  auto guard = std::make_shared<HookGuard>();
  runtime->AddStepHook(Runtime::Step::Tweens, [guard] {
    Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  });
  _hooked = true;
}

void TweenManager::Detach() {
  _hooked = false;
  auto dropped = std::move(_tweens);
  _tweens.clear();
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  if (_tweens.empty()) return;
  auto snapshot = _tweens;
  for (auto& tween : snapshot) {
    if (tween->IsKilled() || tween->IsInSequence()) continue;
    try {
      tween->Advance(tween->UsesUnscaledTime() ? unscaledDelta : scaledDelta);
    } catch (...) {
      // A target that fails to take its value would fail every frame: drop the tween.
      UnhandledErrors::Report(std::current_exception(), "tween update");
      tween->Dispose();
    }
  }
  std::erase_if(_tweens, [](const TweenPtr& t) { return t->IsKilled() || t->IsInSequence(); });
}

void TweenManager::KillAll(bool complete) {
  auto snapshot = _tweens;
  for (auto& tween : snapshot)
    if (!tween->IsInSequence()) tween->Kill(complete);
  std::erase_if(_tweens, [](const TweenPtr& t) { return t->IsKilled() || t->IsInSequence(); });
}

size_t TweenManager::ActiveCount() const {
  return std::count_if(_tweens.begin(), _tweens.end(),
                       [](const TweenPtr& t) { return !t->IsKilled() && !t->IsInSequence(); });
}

}  // namespace platform
