#include "app/ui/states/ui_simple_page.h"

#include "app/ui/animations/base_page_animator.h"

namespace UI::UIStates {

void UISimplePage::CurrentPageShow(UIBasePage* pageToHide) {
  if (pageToHide) pageToHide->PlayHideAnimation();
  // The own animator directly: a page's PlayShowAnimation override serves only its return.
  Animator().Show();
}

void UISimplePage::CurrentPageHide(UIBasePage* pageToShow) {
  Animator().Hide();
  if (pageToShow) pageToShow->PlayShowAnimation();
}

}  // namespace UI::UIStates
