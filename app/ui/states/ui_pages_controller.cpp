/*
 * Runs the page stack: it shows the configured top page at the start, pushes through ShowPage and
 * pops through HideLastState, which the back key also uses. A pop either completes at once or is
 * parked in _waitingPops until the ad callback arrives, and both routes finish in RewardAction.
 * The pages do their own showing and hiding; this code decides whether and in which order that
 * happens.
 */
#include "app/ui/states/ui_pages_controller.h"

#include <algorithm>
#include <string>

#include "app/ads/ads_controller.h"
#include "app/ui/states/back_key_interceptors.h"
#include "app/ui/states/ui_base_page.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/input/input.h"
#include "platform/time/time.h"

namespace UI::UIStates {

void UIPagesController::Describe(platform::Describer& d) {
  d.Field("adsController", adsController);
  d.Field("pageStack", pageStack);
  d.Field("onBackOnBottomPage", onBackOnBottomPage);
  d.Method("HideLastState", &UIPagesController::HideLastState);
}

// An empty entry gets an error naming the object and the index; an index past the end fails in
// at() with std::out_of_range.
UIBasePage* UIPagesController::Entry(size_t index) const {
  UIBasePage* page = pageStack.at(index);
  if (!page)
    throw platform::InvalidOperationError("The page stack of " + Object()->Path() +
                                          " has no page at index " + std::to_string(index) + ".");
  return page;
}

bool UIPagesController::IsPopWaiting(const UIBasePage* page) const {
  return std::find(_waitingPops.begin(), _waitingPops.end(), page) != _waitingPops.end();
}

void UIPagesController::Start() {
  if (!adsController) {
    platform::Log::Error("UIPagesController on " + Object()->Path() +
                         ": the field adsController is not set; the page stack stays as "
                         "configured.");
  } else if (!adsController->NeedShowConsentPage() && !pageStack.empty()) {
    pageStack.pop_back();
  }
  // The page is already on the stack, so it is animated directly; ShowPage would see it as the
  // current page and do nothing.
  if (!pageStack.empty()) Entry(pageStack.size() - 1)->PlayShowAnimation();
}

void UIPagesController::Update() {
  if (!platform::Input::BackPressed()) return;
  // Tested before the interceptors, so while time stands still the key reaches neither them nor
  // the pages.
  if (platform::Time::TimeScale() == 0) return;
  // What lies over the pages (an open side menu) takes the key first, whatever the stack.
  if (BackKeyInterceptors::Intercept()) return;
  if (pageStack.empty()) return;
  if (pageStack.size() == 1) {
    onBackOnBottomPage.Invoke();
    return;
  }
  // This flag blocks only the back key; a direct call to HideLastState still closes the page.
  if (!Entry(pageStack.size() - 1)->IsHideByEscape()) return;
  HideLastState();
}

void UIPagesController::ShowPage(UIBasePage* pageToShow) {
  if (!pageToShow)
    throw platform::InvalidOperationError("UIPagesController on " + Object()->Path() +
                                          " was asked to show no page.");
  UIBasePage* previousPage = pageStack.empty() ? nullptr : Entry(pageStack.size() - 1);
  if (previousPage == pageToShow) return;
  if (!pageToShow->CanPlayAnimation()) return;
  if (previousPage && !previousPage->CanPlayAnimation()) return;
  // Runs before the push, so during this call the top of the stack is still the previous page.
  pageToShow->CurrentPageShow(previousPage);
  pageStack.push_back(pageToShow);
  pageToShow->OnPageStackEnter();
}

void UIPagesController::HideLastState() {
  size_t pageStackCount = pageStack.size();
  if (pageStackCount == 0) return;
  UIBasePage* lastState = Entry(pageStackCount - 1);
  UIBasePage* previousLastState = pageStackCount >= 2 ? Entry(pageStackCount - 2) : nullptr;
  if (IsPopWaiting(lastState)) return;
  if (!lastState->CanPlayAnimation()) return;
  if (previousLastState && !previousLastState->CanPlayAnimation()) return;
  if (!lastState->IsShowInterAdOnHide() || !adsController) {
    RewardAction(lastState, previousLastState, pageStackCount);
    return;
  }
  // Recorded before the ad is requested, so the callback finds the entry even if it runs inside
  // ShowInterAd.
  _waitingPops.push_back(lastState);
  std::weak_ptr<bool> alive = _alive;
  adsController->ShowInterAd(
      [this, alive, lastState, previousLastState, pageStackCount](AD::AdsResult) {
        if (alive.expired()) return;
        // Removed before the outcome is known, so a page whose pop is dropped can be popped again
        // later.
        _waitingPops.erase(std::find(_waitingPops.begin(), _waitingPops.end(), lastState));
        // If the pop began at depth 3 and a dialog now lies on top, the size is 4 and the pop is
        // dropped. If that dialog has closed again, size and page match and the pop completes.
        bool stillCurrent = pageStack.size() == pageStackCount && pageStack.back() == lastState;
        if (stillCurrent)
          RewardAction(lastState, previousLastState, pageStackCount);
        else
          lastState->OnPopDropped();
      });
}

void UIPagesController::RewardAction(UIBasePage* lastState, UIBasePage* previousLastState,
                                     size_t pageStackCount) {
  lastState->CurrentPageHide(previousLastState);
  // The page is removed by its index, not from the end, because CurrentPageHide may have changed
  // the stack: with a count of 2 and a page pushed meanwhile, index 1 goes and the new page stays.
  // If the stack has become shorter, nothing is erased.
  if (pageStack.size() >= pageStackCount) pageStack.erase(pageStack.begin() + (pageStackCount - 1));
  lastState->OnPageStackExit();
}

}  // namespace UI::UIStates
