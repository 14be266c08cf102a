#pragma once
// Which ad pays for the addon page's reward button: an interstitial at once, or a rewarded ad
// offered in a yes/no dialog first.
#include <cstdint>

namespace UI::UIStates::AddonPageScripts {

enum class RewardAdType : int32_t { InterAd = 0, RewardAd = 1 };

}  // namespace UI::UIStates::AddonPageScripts
