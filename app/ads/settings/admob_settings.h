#pragma once
// AdMob's personalization state ("IsAdmobNpa" in the store), the AdMob id document it fetches
// at the start, and the AdMob requests that carry the non-personalized-ads flag.
#include <optional>
#include <string>

#include "app/ads/settings/admob_keys.h"
#include "app/ads/settings/base_ad_settings_mediator.h"
#include "platform/ads/admob/ad_request.h"
#include "platform/async/hand_off.h"
#include "platform/async/task.h"
#include "platform/core/event.h"

namespace AD::Settings {

class AdmobSettings : public BaseAdSettingsMediator {
 public:
  AdmobSettings(bool isEnabled, std::string configUrl, AdmobKeys defaultKeys);

  void SetIsPersonalizeAds(bool value) override;
  bool NeedShowConsentPage() const override;

  // A new AdMob request whose extra "npa" is the value in force at this call.
  platform::ads::admob::AdRequest GetBuildedRequest() const;

  // Fetches the id document (unless AdMob is disabled) and raises OnLoadActualKeysEnd with the
  // ids in force: the fetched ones, else the defaults.
  platform::Task<void> LoadActualKeys();
  const AdmobKeys& ActualAdmobKeys() const { return _actualAdmobKeys; }
  // The value of the request extra "npa": "1" non-personalized, "0" personalized.
  const std::string& IsAdmobNpa() const { return _isAdmobNpa; }

  platform::Event<const AdmobKeys&> OnLoadActualKeysEnd;

 private:
  static constexpr const char* IsAdmobNpaKey = "IsAdmobNpa";

  std::string _isAdmobNpa;
  std::string _configUrl;
  AdmobKeys _actualAdmobKeys;
  platform::HandOff _handOff;
};

}  // namespace AD::Settings
