/*
 * Stores the new state before raising the event, so listeners read it.
 */
#include "app/ads/settings/base_ad_settings_mediator.h"

namespace AD::Settings {

void BaseAdSettingsMediator::SetIsPersonalizeAds(bool value) {
  _isPersonalizeAds = value;
  OnPersonalizeAdsChange.Invoke(value);
}

}  // namespace AD::Settings
