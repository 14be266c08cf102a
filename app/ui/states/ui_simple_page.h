#pragma once
// A full page: it hides the page below it when it opens and shows that page again when it closes.
#include "app/ui/states/ui_base_page.h"

namespace UI::UIStates {

class UISimplePage : public UIBasePage {
 public:
  void CurrentPageShow(UIBasePage* pageToHide) override;
  void CurrentPageHide(UIBasePage* pageToShow) override;
};

}  // namespace UI::UIStates
