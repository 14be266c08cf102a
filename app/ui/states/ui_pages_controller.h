#pragma once
// The page stack: the open pages, bottom first, the last entry the current page. Every
// transition goes through it. A push or pop that is not allowed now (the same page, an animation
// running on either page of the transition) is dropped without a word. A page that asks for it
// is closed only after an interstitial has reported its result.
//
// A pop that waits for its interstitial completes only if its page is still the current page at
// the same depth when the ad reports; otherwise the stack changed meanwhile and the completion is
// dropped whole (the page hears of it: OnPopDropped). A second pop of a page whose pop is
// waiting is ignored.
#include <memory>
#include <vector>

#include "app/ads/ads_result.h"
#include "platform/core/component.h"
#include "platform/core/scene_event.h"

namespace AD {
class AdsController;
}

namespace UI::UIStates {

class UIBasePage;

class UIPagesController : public platform::Component {
 public:
  // Scene fields.
  AD::AdsController* adsController = nullptr;
  // The initial stack, the consent page last.
  std::vector<UIBasePage*> pageStack;
  // The back key on the bottom page, which it never closes: the app asks whether to leave.
  platform::SceneEvent<> onBackOnBottomPage;

  void Describe(platform::Describer& d) override;
  // Drops the consent page when no consent is needed and shows the top page.
  void Start() override;
  // The back key pops the current page when at least two pages are open, the current one allows
  // it and no full-screen ad has stopped time. The run's back-key interceptors are asked first
  // (back_key_interceptors.h); one that takes the key leaves the stack as it is. On a stack of
  // one page the key raises onBackOnBottomPage instead.
  void Update() override;

  void ShowPage(UIBasePage* pageToShow);
  void HideLastState();
  // Whether a pop of `page` waits for its interstitial now.
  bool IsPopWaiting(const UIBasePage* page) const;

 private:
  // The entry at `index`; fails naming this object and the index when it is empty.
  UIBasePage* Entry(size_t index) const;
  void RewardAction(UIBasePage* lastState, UIBasePage* previousLastState, size_t pageStackCount);

  // Pages whose pop waits for its interstitial.
  std::vector<UIBasePage*> _waitingPops;
  // The ad controller may report after this component is gone; its callback checks this first.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace UI::UIStates
