#pragma once
// Lets a button run an interstitial or a rewarded ad and then the reward actions configured on
// it. The actions run once for every result the ad reports, Watched, NotReady or Error alike, so
// an unavailable ad never withholds the reward; they do not run when the ad reports nothing.
#include "platform/core/component.h"
#include "platform/core/scene_event.h"

namespace AD {

class AdsController;

class AdsRunner : public platform::Component {
 public:
  // Scene fields. Without a controller the one created last serves.
  AdsController* adsController = nullptr;
  platform::SceneEvent<> rewardActions;

  void Describe(platform::Describer& d) override;

  void ShowInterAdWithRewardAction();
  void ShowVideoAdWithRewardAction();

 private:
  AdsController* Controller() const;
};

}  // namespace AD
