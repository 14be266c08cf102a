/*
 * Switches a page between two groups of objects, the consent text and the toggles, and passes the
 * toggles' states on to the ads. The flag _showingToggles follows the visible group; the start of
 * each show animation resets it to the text view. The back-key callback reads that flag to decide
 * whether the key belongs to this page.
 */
#include "app/ui/states/consent_page.h"

#include "app/ads/ui/ads_toggle.h"
#include "app/ui/animations/base_page_animator.h"
#include "app/ui/states/ui_pages_controller.h"
#include "platform/core/screen_object.h"

namespace UI::UIStates {

void ConsentPage::Describe(platform::Describer& d) {
  UISimplePage::Describe(d);
  d.Field("toggleOnPage", toggleOnPage);
  d.Field("activateOnShowConsentText", activateOnShowConsentText);
  d.Field("activateOnShowToggles", activateOnShowToggles);
  d.Method("ShowConsentText", &ConsentPage::ShowConsentText);
  d.Method("ShowToggles", &ConsentPage::ShowToggles);
  d.Method("ApplyAllTogglesState", &ConsentPage::ApplyAllTogglesState);
}

void ConsentPage::Initialize() {
  UISimplePage::Initialize();
  // The animator lives exactly as long as this page: same object.
  Animator().OnShowAnimationStart.AddListener([this] { ShowConsentText(); });
  // The callback captures this, so the registration is kept in a member and ends with the page.
  _backKey = BackKeyInterceptors::Add([this] { return TakeBackKey(); });
}

bool ConsentPage::TakeBackKey() {
  if (!_showingToggles || !Object()->ActiveInHierarchy() || !UIPagesController) return false;
  const auto& stack = UIPagesController->pageStack;
  // A page laid over this one is then the last on the stack, so the key is left to it even while
  // the toggles are still active underneath.
  if (stack.empty() || stack.back() != this) return false;
  ShowConsentText();
  return true;
}

void ConsentPage::ShowConsentText() {
  _showingToggles = false;
  for (auto* object : activateOnShowConsentText)
    if (object) object->SetActive(true);
  for (auto* object : activateOnShowToggles)
    if (object) object->SetActive(false);
}

void ConsentPage::ShowToggles() {
  _showingToggles = true;
  for (auto* object : activateOnShowToggles)
    if (object) object->SetActive(true);
  for (auto* object : activateOnShowConsentText)
    if (object) object->SetActive(false);
}

void ConsentPage::ApplyAllTogglesState() {
  for (auto* toggle : toggleOnPage)
    if (toggle) toggle->ApplyToggleStateToAds();
}

}  // namespace UI::UIStates
