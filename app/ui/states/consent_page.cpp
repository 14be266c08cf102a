#include "app/ui/states/consent_page.h"

#include "app/ads/ui/ads_toggle.h"
#include "app/ui/animations/base_page_animator.h"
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
  Animator().OnShowAnimationStart.AddListener([this] { ShowConsentText(); }).Detach();
}

void ConsentPage::ShowConsentText() {
  for (auto* object : activateOnShowConsentText)
    if (object) object->SetActive(true);
  for (auto* object : activateOnShowToggles)
    if (object) object->SetActive(false);
}

void ConsentPage::ShowToggles() {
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
