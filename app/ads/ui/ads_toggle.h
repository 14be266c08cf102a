#pragma once
// Binds one on/off control to one network's personalization setting. Its first state is the one
// the scene gives it, not the stored consent; applying it stores the control's state, and
// ShowStoredChoice brings the control back to what is stored without storing anything.
#include "app/ads/ads_mediator.h"
#include "platform/core/component.h"

namespace platform {
class Toggle;
}

namespace AD {
namespace Settings {
class AdSettings;
class BaseAdSettingsMediator;
}  // namespace Settings

namespace UI {

class AdsToggle : public platform::Component {
 public:
  // Scene fields.
  AdsMediator mediator = AdsMediator::AppLovin;
  Settings::AdSettings* adSettings = nullptr;

  void Describe(platform::Describer& d) override;
  void Awake() override;

  // Sets the network's personalization to the control's state; an unknown mediator throws
  // ArgumentError. Without a control (said once at Awake) it does nothing.
  void ApplyToggleStateToAds();
  // Sets the control to the network's stored personalization without raising its change event,
  // so nothing bound to that event runs; same errors as above.
  void ShowStoredChoice();

 private:
  Settings::BaseAdSettingsMediator& GetMediator() const;
  // The control; looked up here too, since a toggle on a page never shown yet has not woken.
  // Null when the object has none.
  platform::Toggle* Control();

  platform::Toggle* _toggle = nullptr;
};

}  // namespace UI
}  // namespace AD
