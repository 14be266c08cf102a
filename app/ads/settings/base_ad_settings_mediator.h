#pragma once
// One network's personalization state, kept in the key-value store, and whether the user still
// has to be asked about it.
#include "platform/core/event.h"

namespace AD::Settings {

class BaseAdSettingsMediator {
 public:
  explicit BaseAdSettingsMediator(bool isEnabled) : _isEnabled(isEnabled) {}
  virtual ~BaseAdSettingsMediator() = default;
  BaseAdSettingsMediator(const BaseAdSettingsMediator&) = delete;
  BaseAdSettingsMediator& operator=(const BaseAdSettingsMediator&) = delete;

  // Whether the network is used at all; fixed at construction.
  bool IsEnabled() const { return _isEnabled; }

  virtual bool IsPersonalizeAds() const { return _isPersonalizeAds; }
  // Stores the value under the network's key and raises OnPersonalizeAdsChange, also when the
  // value does not change.
  virtual void SetIsPersonalizeAds(bool value);
  // True exactly when the network's key is absent from the store.
  virtual bool NeedShowConsentPage() const = 0;

  platform::Event<bool> OnPersonalizeAdsChange;

 protected:
  bool _isPersonalizeAds = false;

 private:
  const bool _isEnabled;
};

}  // namespace AD::Settings
