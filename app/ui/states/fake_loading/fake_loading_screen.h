#pragma once
// The start-up page. Its show animation starts the ad networks, then fills the bar in steps of
// `cyclesDelay` real seconds until the AppLovin app-open ad has loaded or `waitingTimeout` has
// passed, and switches the start button on. Closing it shows the app-open ad. The wait has no
// cancel: once started it runs to its end even if the page has been closed meanwhile.
//
// It never waits forever: a `cyclesDelay` of 0 or less is an error when the page is created (a
// page the stack shows anyway ends its wait at once: the bar full, the start button on), and one
// step's delay is at most `waitingTimeout`. A failure while starting the ads (or a missing
// ad controller) is logged and the wait still runs, so the start button still appears.
#include <memory>

#include "app/ui/states/fake_loading/percent_text_controller.h"
#include "app/ui/states/ui_simple_page.h"
#include "platform/async/hand_off.h"
#include "platform/async/task.h"
#include "platform/tween/curve.h"

namespace AD {
class AdsController;
}
namespace platform {
class Image;
class Text;
}  // namespace platform

namespace UI::UIStates::FakeLoadingScripts {

class FakeLoadingScreen : public UISimplePage {
 public:
  // Scene fields.
  float waitingTimeout = 7;
  float cyclesDelay = 1;
  platform::AnimationCurve animationChangeCurve;
  AD::AdsController* adsController = nullptr;
  platform::Image* loadingBar = nullptr;
  platform::ScreenObject* startButton = nullptr;
  platform::Text* percentText = nullptr;  // may be empty

  void Describe(platform::Describer& d) override;
  void Update() override;

  // Always true, also while its own animation runs.
  bool CanPlayAnimation() const override { return true; }
  // Starts the show, the ads and the wait; returns at the wait's first step. A bad cyclesDelay
  // does not make it throw, so the pop of the page above, which calls it, completes.
  void PlayShowAnimation() override;
  void CurrentPageShow(UIBasePage* previousPage) override;
  void CurrentPageHide(UIBasePage* previousPage) override;

 protected:
  void Initialize() override;

 private:
  platform::Task<> WaitInterAd();
  bool IsAppOpenAdLoaded();
  // Tweens the bar's fill to `percentage` (a fraction) over one second of scaled time.
  void UpdateLoadingBar(float percentage);
  platform::Image& LoadingBar() const;
  // Fails naming the field when a step would not advance the wait.
  void CheckCyclesDelay() const;

  std::unique_ptr<PercentTextController> _percentTextController;
  platform::HandOff _handOff;  // the wait resumes only while the page lives
};

}  // namespace UI::UIStates::FakeLoadingScripts
