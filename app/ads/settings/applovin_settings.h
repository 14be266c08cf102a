#pragma once
// AppLovin's consent ("IsApplovinConsent" in the store), passed to the AppLovin SDK with the
// publisher's SDK key when it is started.
#include <memory>
#include <string>

#include "app/ads/settings/base_ad_settings_mediator.h"
#include "platform/async/hand_off.h"
#include "platform/core/event.h"
#include "platform/core/scoped_connection.h"

namespace AD::Settings {

class ApplovinSettings : public BaseAdSettingsMediator {
 public:
  // `sdkKey` is an account setting; it goes to the SDK and nowhere else.
  ApplovinSettings(bool isEnabled, std::string sdkKey);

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
  platform::HandOff _handOff;
  // On the SDK, which outlives the settings; declared last so it goes first.
  platform::ScopedConnection _initialized;
};

}  // namespace AD::Settings
