#include "app/ads/settings/applovin_settings.h"

#include "platform/ads/applovin/sdk.h"
#include "platform/storage/key_value_store.h"

namespace AD::Settings {

using platform::ads::applovin::Sdk;
using platform::ads::applovin::SdkConfiguration;

namespace {
constexpr const char* kConsent = "1";
constexpr const char* kNoConsent = "0";
}  // namespace

ApplovinSettings::ApplovinSettings(bool isEnabled, std::string sdkKey)
    : BaseAdSettingsMediator(isEnabled), _sdkKey(std::move(sdkKey)) {
  // Raised on the SDK's thread; the listeners create ad units and start loads, so they run on
  // the main thread.
  _initialized =
      Sdk::OnSdkInitializedEvent().Add([this, link = _handOff.GetLink()](const SdkConfiguration&) {
        link.Post([this] { OnInitializeEnd.Invoke(); });
      });
  auto& store = platform::KeyValueStore::Instance();
  // Any stored value other than "1" counts as no consent.
  _isPersonalizeAds = store.HasKey(IsConsentKey) && store.GetString(IsConsentKey) == kConsent;
}

void ApplovinSettings::SetIsPersonalizeAds(bool value) {
  platform::KeyValueStore::Instance().SetString(IsConsentKey, value ? kConsent : kNoConsent);
  BaseAdSettingsMediator::SetIsPersonalizeAds(value);
}

bool ApplovinSettings::NeedShowConsentPage() const {
  return !platform::KeyValueStore::Instance().HasKey(IsConsentKey);
}

void ApplovinSettings::Initialize() {
  Sdk::SetHasUserConsent(IsPersonalizeAds());
  Sdk::SetDoNotSell(!IsPersonalizeAds());
  Sdk::SetIsAgeRestrictedUser(false);
  Sdk::SetSdkKey(_sdkKey);
  Sdk::InitializeSdk();
}

}  // namespace AD::Settings
