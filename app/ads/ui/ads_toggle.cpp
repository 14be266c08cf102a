/*
 * Carries one on/off state between a toggle and the personalization setting of an ad network. Both
 * directions take the same steps: find the control, stop quietly when there is none, then resolve
 * the mediator, which can throw.
 */
#include "app/ads/ui/ads_toggle.h"

#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/applovin_settings.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/ui/toggle.h"

namespace AD::UI {

void AdsToggle::Describe(platform::Describer& d) {
  d.Field("mediator", mediator);
  d.Field("adSettings", adSettings);
  d.Method("ApplyToggleStateToAds", &AdsToggle::ApplyToggleStateToAds);
  d.Method("ShowStoredChoice", &AdsToggle::ShowStoredChoice);
}

void AdsToggle::Awake() {
  _toggle = GetComponent<platform::Toggle>();
  if (!_toggle) platform::Log::Error("AD.UI.AdsToggle on " + Object()->Path() + " has no Toggle");
}

platform::Toggle* AdsToggle::Control() {
  if (!_toggle) _toggle = GetComponent<platform::Toggle>();
  return _toggle;
}

// The mediator kind is tested before the settings object, so an unsupported kind gives
// ArgumentError even when adSettings is null.
Settings::BaseAdSettingsMediator& AdsToggle::GetMediator() const {
  if (mediator != AdsMediator::AppLovin)
    throw platform::ArgumentError("Неизвестный медиатор рекламы");
  if (!adSettings || !adSettings->ApplovinSettings())
    throw platform::InvalidOperationError("The ads toggle " + Object()->Path() +
                                          " has no ad settings.");
  return *adSettings->ApplovinSettings();
}

void AdsToggle::ApplyToggleStateToAds() {
  platform::Toggle* toggle = Control();
  // Tested before GetMediator, so an object without a toggle throws nothing, whatever its mediator
  // and settings are.
  if (!toggle) return;  // said at Awake
  GetMediator().SetIsPersonalizeAds(toggle->IsOn());
}

void AdsToggle::ShowStoredChoice() {
  platform::Toggle* toggle = Control();
  if (!toggle) return;  // said at Awake
  toggle->SetIsOnWithoutNotify(GetMediator().IsPersonalizeAds());
}

}  // namespace AD::UI
