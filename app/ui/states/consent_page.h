#pragma once
// The page on which the user reads about personalized ads, may open a view of toggles, and
// applies them. Every show opens it in the consent-text view; while the toggles view shows, the
// back key returns to the text view (on the text view it does nothing, the page's hideByEscape
// being false).
#include <vector>

#include "app/ui/states/back_key_interceptors.h"
#include "app/ui/states/ui_simple_page.h"

namespace AD::UI {
class AdsToggle;
}

namespace UI::UIStates {

class ConsentPage : public UISimplePage {
 public:
  // Scene fields.
  std::vector<AD::UI::AdsToggle*> toggleOnPage;
  std::vector<platform::ScreenObject*> activateOnShowConsentText;
  std::vector<platform::ScreenObject*> activateOnShowToggles;

  void Describe(platform::Describer& d) override;

  void ShowConsentText();
  void ShowToggles();
  // Applies each toggle in list order; an unknown mediator stops at its toggle.
  void ApplyAllTogglesState();

 protected:
  void Initialize() override;

 private:
  // While this page is current and shows its toggles view: takes the key, shows the text view.
  bool TakeBackKey();

  bool _showingToggles = false;
  BackKeyInterceptors::Registration _backKey;
};

}  // namespace UI::UIStates
