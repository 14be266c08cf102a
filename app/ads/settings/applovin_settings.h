#pragma once
// AppLovin's consent ("IsApplovinConsent" in the store), passed to the AppLovin SDK with the
// publisher's SDK key when it is started.
#include <memory>
#include <string>

#include "app/ads/settings/base_ad_settings_mediator.h"
#include "platform/async/hand_off.h"
#include "platform/core/event.h"

namespace AD::Settings {

class ApplovinSettings : public BaseAdSettingsMediator {
 public:
  // `sdkKey` is an account setting; it goes to the SDK and nowhere else.
  ApplovinSettings(bool isEnabled, std::string sdkKey);
  ~ApplovinSettings() override;

  void SetIsPersonalizeAds(bool value) override;
  bool NeedShowConsentPage() const override;

  // Passes the consent flags and the SDK key and starts the SDK. The flags are read only here:
  // a later change reaches the SDK at the next start of the app.
  void Initialize();

  // Raised on the main thread when the SDK reports that its initialisation has ended.
  platform::Event<> OnInitializeEnd;

 private:
  static constexpr const char* IsConsentKey = "IsApplovinConsent";

  std::string _sdkKey;
  platform::EventHandle _initializedHandle = 0;
  platform::HandOff _handOff;
};

}  // namespace AD::Settings
