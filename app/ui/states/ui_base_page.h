#pragma once
// A page of the page stack: a panel on its own screen object with a page animator beside it.
// Every transition goes through the page's UIPagesController; the page only says how it shows
// and hides itself when it becomes or stops being the current page.
#include "platform/core/component.h"

namespace UI::Animations {
class BasePageAnimator;
}

namespace UI::UIStates {

class UIPagesController;

class UIBasePage : public platform::Component {
 public:
  // Scene field: the controller that Show goes through.
  UI::UIStates::UIPagesController* UIPagesController = nullptr;

  void Describe(platform::Describer& d) override;
  // The page's creation: Initialize, which lets the animator switch the page off.
  void Awake() override;

  // Whether the page may take part in a transition now: not while its animator plays.
  virtual bool CanPlayAnimation() const;
  virtual void PlayShowAnimation();
  virtual void PlayHideAnimation();
  // This page becomes the current page over `previousPage` (null when the stack was empty).
  virtual void CurrentPageShow(UIBasePage* previousPage) = 0;
  // This page stops being current; `previousPage` (null when none) becomes current again.
  virtual void CurrentPageHide(UIBasePage* previousPage) = 0;
  // Opens this page through its controller; fails naming the page when it has none.
  virtual void Show();
  // Called after the page was pushed, and after it was popped.
  virtual void OnPageStackEnter() {}
  virtual void OnPageStackExit() {}
  // A pop of this page that waited for its interstitial was dropped: the stack changed meanwhile
  // and the page stays where it is.
  virtual void OnPopDropped() {}

  bool IsHideByEscape() const { return hideByEscape; }
  bool IsShowInterAdOnHide() const { return showInterAdOnHide; }

 protected:
  // Finds the page animator on the same object and initializes it.
  virtual void Initialize();
  // The animator; fails naming the page when it has none.
  UI::Animations::BasePageAnimator& Animator() const;
  // The page's controller; fails naming the page when it has none.
  UI::UIStates::UIPagesController& PagesController() const;

  bool hideByEscape = true;
  bool showInterAdOnHide = true;
  UI::Animations::BasePageAnimator* _animator = nullptr;
};

}  // namespace UI::UIStates
