#pragma once
// A uniform draw from 0 to 99 from the run's seedable random source (--seed), so a scripted run
// takes the same ad branches every time. `component`'s scene names the run; without one, the
// running runtime's.
namespace platform {
class Component;
}

namespace UI::UIStates::AddonPageScripts {

int DrawPercent(const platform::Component& component);

}  // namespace UI::UIStates::AddonPageScripts
