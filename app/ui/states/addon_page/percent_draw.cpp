/*
 * Picks the run whose random source a component should use and takes one number from it, failing
 * when there is none.
 */
#include "app/ui/states/addon_page/percent_draw.h"

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/core/run_context.h"
#include "platform/core/scene.h"

namespace UI::UIStates::AddonPageScripts {

namespace {
constexpr int kPercentMax = 99;
}

int DrawPercent(const platform::Component& component) {
  platform::RunContext* run = nullptr;
  if (auto* object = component.Object(); object && object->GetScene())
    run = object->GetScene()->Context();
  // Reached for a component without an object or scene, and also for a scene that has no context.
  if (!run) run = platform::RunContext::Running();
  if (!run || !run->random)
    throw platform::InvalidOperationError("No run gives a random source to " +
                                          component.TypeName());
  return run->random->Range(0, kPercentMax);
}

}  // namespace UI::UIStates::AddonPageScripts
