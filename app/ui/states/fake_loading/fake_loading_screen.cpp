/*
 * Runs a loading bar that waits for an app-open ad, but only up to a timeout. PlayShowAnimation
 * starts the ads and then a detached coroutine, which polls for the ad, moves the bar one step per
 * cycle and finally switches the start button on. Update runs apart from that wait and copies the
 * bar's current fill into the percentage text, so the text follows the tween and not the step
 * targets. Hiding the page fills the bar and asks for the ad.
 */
#include "app/ui/states/fake_loading/fake_loading_screen.h"

#include <algorithm>
#include <string>

#include "app/ads/ads_controller.h"
#include "platform/async/scheduler.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/core/unhandled_errors.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace UI::UIStates::FakeLoadingScripts {

namespace {
constexpr float kBarTweenSeconds = 1;
}

void FakeLoadingScreen::Describe(platform::Describer& d) {
  UISimplePage::Describe(d);
  d.Field("waitingTimeout", waitingTimeout);
  d.Field("cyclesDelay", cyclesDelay);
  d.Field("animationChangeCurve", animationChangeCurve);
  d.Field("adsController", adsController);
  d.Field("loadingBar", loadingBar);
  d.Field("startButton", startButton);
  d.Field("percentText", percentText);
}

void FakeLoadingScreen::Initialize() {
  // The animator first, so a page refused here is switched off like any other.
  UISimplePage::Initialize();
  // This throws before the text controller is made; Update checks for that controller, so a
  // refused page writes no percentage.
  CheckCyclesDelay();
  if (percentText) _percentTextController = std::make_unique<PercentTextController>(percentText);
}

// The negated comparison also refuses NaN, which "cyclesDelay <= 0" would let through.
void FakeLoadingScreen::CheckCyclesDelay() const {
  if (!(cyclesDelay > 0))
    throw platform::ArgumentError("FakeLoadingScreen on " + Object()->Path() +
                                  ": cyclesDelay must be above 0, is " +
                                  std::to_string(cyclesDelay));
}

platform::Image& FakeLoadingScreen::LoadingBar() const {
  if (!loadingBar)
    throw platform::InvalidOperationError("FakeLoadingScreen on " + Object()->Path() +
                                          " has no loadingBar.");
  return *loadingBar;
}

// The cast truncates: a fill of 0.427 reads 42.
void FakeLoadingScreen::Update() {
  if (_percentTextController && loadingBar)
    _percentTextController->SetPercentsToText(static_cast<int>(loadingBar->FillAmount() * 100.0f));
}

void FakeLoadingScreen::PlayShowAnimation() {
  UISimplePage::PlayShowAnimation();
  try {
    if (!adsController)
      throw platform::InvalidOperationError("FakeLoadingScreen on " + Object()->Path() +
                                            ": the field adsController is not set");
    adsController->StartLoadingAds();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("The loading screen could not start the ads: ") + e.what());
  }
  WaitInterAd().Detach();
}

// A failed query counts as not loaded, so the wait goes on to its timeout instead of ending in an
// exception.
bool FakeLoadingScreen::IsAppOpenAdLoaded() {
  if (!adsController) return false;
  try {
    return adsController->IsAppOpenAdLoaded();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("The loading screen could not ask for the app-open ad: ") +
                         e.what());
    return false;
  }
}

// With a timeout of 7 and a step of 1, the bar is sent to 1/7, 2/7 and so on up to 7/7, and the
// check after the seventh delay ends the wait. Time is counted in whole steps and not measured, so
// a step of 3 ends at 9 seconds.
platform::Task<> FakeLoadingScreen::WaitInterAd() {
  // Taken before the first suspension, while the page surely exists; after each delay it is the
  // only thing that may be looked at until it confirms the page is alive.
  auto link = _handOff.GetLink();
  float secondsPassed = 0;
  // A step that would not advance was refused when the page was created; the stack may still
  // show the page, which then ends its wait at once rather than never.
  bool stepsAdvance = cyclesDelay > 0;
  // A step never outlasts the whole wait.
  int delayMilliseconds =
      stepsAdvance ? static_cast<int>(std::min(cyclesDelay, waitingTimeout) * 1000.0f) : 0;
  while (true) {
    // Checked before the division below, so a timeout of 0 ends the wait here and never divides by
    // zero. An ad that is already loaded ends it without any delay.
    if ((!stepsAdvance || secondsPassed >= waitingTimeout || IsAppOpenAdLoaded()) &&
        CanPlayAnimation()) {
      UpdateLoadingBar(1);
      if (startButton) startButton->SetActive(true);
      co_return;
    }
    secondsPassed += cyclesDelay;
    UpdateLoadingBar(secondsPassed / waitingTimeout);
    co_await platform::RealDelay(delayMilliseconds);
    if (!link.OwnerAlive()) co_return;
  }
}

// Fails when the scene gave no bar, unlike Update, which skips a missing one.
void FakeLoadingScreen::UpdateLoadingBar(float percentage) {
  platform::Tweens::FillAmount(LoadingBar(), percentage, kBarTweenSeconds)
      ->SetEase(animationChangeCurve);
}

void FakeLoadingScreen::CurrentPageShow(UIBasePage* previousPage) {
  UpdateLoadingBar(0);
  UISimplePage::CurrentPageShow(previousPage);
}

void FakeLoadingScreen::CurrentPageHide(UIBasePage* previousPage) {
  UpdateLoadingBar(1);
  UISimplePage::CurrentPageHide(previousPage);
  if (adsController) adsController->ShowAppOpenAd(nullptr);
}

}  // namespace UI::UIStates::FakeLoadingScripts
