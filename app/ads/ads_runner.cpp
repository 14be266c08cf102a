/*
 * Connects two scene-callable methods to the ads controller. Each passes a callback that ignores
 * the result's value and invokes rewardActions, or invokes them directly when no controller is
 * found.
 */
#include "app/ads/ads_runner.h"

#include "app/ads/ads_controller.h"

namespace AD {

void AdsRunner::Describe(platform::Describer& d) {
  d.Field("adsController", adsController);
  d.Field("rewardActions", rewardActions);
  d.Method("ShowInterAdWithRewardAction", &AdsRunner::ShowInterAdWithRewardAction);
  d.Method("ShowVideoAdWithRewardAction", &AdsRunner::ShowVideoAdWithRewardAction);
}

// The scene field wins. The shared controller is looked up afresh on each call, because it can
// change or vanish between calls.
AdsController* AdsRunner::Controller() const {
  return adsController ? adsController : AdsController::Instance();
}

void AdsRunner::ShowInterAdWithRewardAction() {
  auto* controller = Controller();
  if (!controller) {
    // No ad can be shown at all: the reward is not withheld.
    rewardActions.Invoke();
    return;
  }
  controller->ShowInterAd([this](AdsResult) { rewardActions.Invoke(); });
}

void AdsRunner::ShowVideoAdWithRewardAction() {
  auto* controller = Controller();
  if (!controller) {
    rewardActions.Invoke();
    return;
  }
  controller->ShowVideoAd([this](AdsResult) { rewardActions.Invoke(); });
}

}  // namespace AD
