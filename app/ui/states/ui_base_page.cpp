/*
 * Ties a page to its animator and its controller. Awake runs Initialize, which caches the animator
 * that the play methods and CanPlayAnimation later reach through Animator(). Show only hands the
 * page to the controller, which then calls back into CanPlayAnimation and CurrentPageShow.
 */
#include "app/ui/states/ui_base_page.h"

#include "app/ui/animations/base_page_animator.h"
#include "app/ui/states/ui_pages_controller.h"
#include "platform/core/errors.h"
#include "platform/core/screen_object.h"

namespace UI::UIStates {

void UIBasePage::Describe(platform::Describer& d) {
  d.Field("hideByEscape", hideByEscape);
  d.Field("showInterAdOnHide", showInterAdOnHide);
  d.Field("UIPagesController", UIPagesController);
  d.Method("Show", &UIBasePage::Show);
}

void UIBasePage::Awake() {
  Initialize();
}

void UIBasePage::Initialize() {
  _animator = GetComponent<UI::Animations::BasePageAnimator>();
  // A page without an animator fails here, in Awake, because Animator() throws on the null just
  // cached.
  Animator().Initialize();
}

UI::Animations::BasePageAnimator& UIBasePage::Animator() const {
  // The pointer stays null until Initialize has run, so a call before that throws too.
  if (!_animator)
    throw platform::InvalidOperationError("The page " + Object()->Path() +
                                          " has no page animator on its object.");
  return *_animator;
}

bool UIBasePage::CanPlayAnimation() const {
  return !Animator().IsNowPlayingAnyAnimation();
}

void UIBasePage::PlayShowAnimation() {
  Animator().Show();
}

void UIBasePage::PlayHideAnimation() {
  Animator().Hide();
}

UI::UIStates::UIPagesController& UIBasePage::PagesController() const {
  if (!UIPagesController)
    throw platform::InvalidOperationError("The page " + Object()->Path() +
                                          " has no UIPagesController.");
  return *UIPagesController;
}

void UIBasePage::Show() {
  PagesController().ShowPage(this);
}

}  // namespace UI::UIStates
