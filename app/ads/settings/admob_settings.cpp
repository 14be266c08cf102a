/*
 * Keeps the AdMob consent as text in the key-value store and mirrors it in two members: the base
 * class's bool and the text sent as "npa". The two run opposite ways, so personalized true goes
 * with "0". The constructor reads the store, the setter writes it, and loading swaps the default
 * ids for fetched ones.
 */
#include "app/ads/settings/admob_settings.h"

#include "platform/storage/key_value_store.h"

namespace AD::Settings {

namespace {
constexpr const char* kPersonalized = "0";
constexpr const char* kNonPersonalized = "1";
}  // namespace

AdmobSettings::AdmobSettings(bool isEnabled, std::string configUrl, AdmobKeys defaultKeys)
    : BaseAdSettingsMediator(isEnabled),
      _configUrl(std::move(configUrl)),
      _actualAdmobKeys(std::move(defaultKeys)) {
  // Only reads: a missing key stays missing, so NeedShowConsentPage keeps returning true until a
  // choice is set.
  auto& store = platform::KeyValueStore::Instance();
  // Any stored value other than "0" counts as non-personalized.
  _isPersonalizeAds =
      store.HasKey(IsAdmobNpaKey) && store.GetString(IsAdmobNpaKey) == kPersonalized;
  _isAdmobNpa = _isPersonalizeAds ? kPersonalized : kNonPersonalized;
}

void AdmobSettings::SetIsPersonalizeAds(bool value) {
  _isAdmobNpa = value ? kPersonalized : kNonPersonalized;
  // Stored before the base call raises its event, so listeners find the new state.
  platform::KeyValueStore::Instance().SetString(IsAdmobNpaKey, _isAdmobNpa);
  BaseAdSettingsMediator::SetIsPersonalizeAds(value);
}

bool AdmobSettings::NeedShowConsentPage() const {
  return !platform::KeyValueStore::Instance().HasKey(IsAdmobNpaKey);
}

platform::ads::admob::AdRequest AdmobSettings::GetBuildedRequest() const {
  return platform::ads::admob::AdRequest::Builder().AddExtra("npa", _isAdmobNpa).Build();
}

platform::Task<void> AdmobSettings::LoadActualKeys() {
  if (!IsEnabled()) co_return;
  // Taken before the wait, since this object may be gone when the download ends; no member may be
  // touched until the link is checked.
  auto link = _handOff.GetLink();
  auto keys = co_await AdmobKeys::GetAdmobKeysFromServer(_configUrl);
  if (!link.OwnerAlive()) co_return;
  if (keys) _actualAdmobKeys = std::move(*keys);
  OnLoadActualKeysEnd.Invoke(_actualAdmobKeys);
}

}  // namespace AD::Settings
