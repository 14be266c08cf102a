#pragma once
// An overlay page (the dialogs): laid over the page below it, which stays on screen throughout.
// It may always take part in a transition, so a dialog closes even while it still fades in.
#include "app/ui/states/ui_base_page.h"

namespace UI::UIStates {

class UIOverlayPage : public UIBasePage {
 public:
  bool CanPlayAnimation() const override { return true; }
  void CurrentPageShow(UIBasePage* previousPage) override;
  void CurrentPageHide(UIBasePage* previousPage) override;
};

}  // namespace UI::UIStates
