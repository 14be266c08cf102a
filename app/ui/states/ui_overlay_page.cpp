/*
 * Plays only the page's own animation; the page below is ignored.
 */
#include "app/ui/states/ui_overlay_page.h"

namespace UI::UIStates {

void UIOverlayPage::CurrentPageShow(UIBasePage*) {
  PlayShowAnimation();
}

void UIOverlayPage::CurrentPageHide(UIBasePage*) {
  PlayHideAnimation();
}

}  // namespace UI::UIStates
