/*
 * Keeps the run's standalone tweens and advances them from a step hook. Add creates the manager on
 * first use; Update and KillAll walk a copy of the list, since callbacks may add or kill tweens,
 * and then prune the live list.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <memory>

#include "platform/core/run_context.h"
#include "platform/core/unhandled_errors.h"
#include "platform/runtime/runtime.h"
#include "platform/time/time.h"

namespace platform {

TweenManager* TweenManager::Running() {
  RunContext* context = RunContext::Running();
  return context ? context->tweens : nullptr;
}

void TweenManager::Add(const TweenPtr& tween) {
  RunContext* context = RunContext::Running();
  if (!context || !context->runtime || context->runtime->IsShutDown()) return;
  if (!context->tweens) {
    // The runtime's hook owns the manager: when the runtime drops its hooks, the tweens go too.
    std::shared_ptr<TweenManager> manager(new TweenManager);
    // The context gets a plain pointer; the shared_ptr captured by the hook is what keeps the
    // manager alive.
    context->tweens = manager.get();
    context->runtime->AddStepHook(Runtime::Step::Tweens, [manager] {
      manager->Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    });
  }
  context->tweens->_tweens.push_back(tween);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  if (_tweens.empty()) return;
  auto snapshot = _tweens;
  for (auto& tween : snapshot) {
    // An earlier tween's callback may have killed this one during the same pass.
    if (tween->IsKilled() || tween->IsInSequence()) continue;
    try {
      tween->Advance(tween->UsesUnscaledTime() ? unscaledDelta : scaledDelta);
    } catch (...) {
      // A target that fails to take its value would fail every frame: drop the tween.
      UnhandledErrors::Report(std::current_exception(), "tween update");
      // Dispose, unlike Kill(true), does not render the end value again, and does nothing if the
      // tween is already killed.
      tween->Dispose();
    }
  }
  std::erase_if(_tweens, [](const TweenPtr& t) { return t->IsKilled() || t->IsInSequence(); });
}

void TweenManager::KillAll(bool complete) {
  auto snapshot = _tweens;
  // Kill throws for a tween inside a sequence, so those are left to their sequence.
  for (auto& tween : snapshot)
    if (!tween->IsInSequence()) tween->Kill(complete);
  std::erase_if(_tweens, [](const TweenPtr& t) { return t->IsKilled() || t->IsInSequence(); });
}

// Filters because finished tweens can stay listed until the next prune. A sequence counts as one.
size_t TweenManager::ActiveCount() const {
  return std::count_if(_tweens.begin(), _tweens.end(),
                       [](const TweenPtr& t) { return !t->IsKilled() && !t->IsInSequence(); });
}

}  // namespace platform
