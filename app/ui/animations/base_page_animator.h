#pragma once
// The only thing that makes a page appear or disappear: it switches the page's screen object on
// and off, sets whether the page's group takes pointer input, and plays one sequence at a time.
// Each Show or Hide first kills the running sequence with completion (its end event is raised
// there, once), then starts its own:
//
//   Show: kill current -> new sequence -> page on -> OnShowAnimationStart -> input on
//         -> kill callback: OnShowAnimationEnd
//   Hide: kill current -> new sequence -> OnHideAnimationStart -> input off
//         -> kill callback: OnHideAnimationEnd, page off
//
// Input comes on after the start listeners (Initialize adds one that turns it off), so a page
// takes input from the moment its show starts and none from the moment its hide starts.
#include "platform/core/component.h"
#include "platform/core/scene_event.h"
#include "platform/tween/sequence.h"

namespace platform {
class CanvasGroup;
}

namespace UI::Animations {

class BasePageAnimator : public platform::Component {
 public:
  // Switch the page off in Initialize.
  bool DisableOnInitialize = true;
  platform::SceneEvent<> OnShowAnimationStart;
  platform::SceneEvent<> OnShowAnimationEnd;
  platform::SceneEvent<> OnHideAnimationStart;
  platform::SceneEvent<> OnHideAnimationEnd;

  // Finds the group, adds the input listeners and switches the page off when asked. Called once,
  // by the page's own initialization.
  virtual void Initialize();
  // Ends any running animation, switches the page on and starts the show animation.
  virtual void Show();
  // Ends any running animation and starts the hide animation; the page goes off when it ends.
  virtual void Hide();
  // From the creation of the current sequence until it has completed or been killed.
  bool IsNowPlayingAnyAnimation() const;

  void Describe(platform::Describer& d) override;

 protected:
  // The page's group; fails when the page has none (or Initialize has not run).
  platform::CanvasGroup& Group() const;
  const platform::SequencePtr& NowAnimation() const { return _nowAnimation; }

 private:
  platform::CanvasGroup* _canvasGroup = nullptr;
  platform::SequencePtr _nowAnimation;
};

}  // namespace UI::Animations
