#pragma once
// Asks the user for a store rating: the first time through the store's in-app review, every
// later time (and whenever the review fails) by opening the app's store page.
#include <string>

#include "platform/core/component.h"

class InAppReview : public platform::Component {
 public:
  void Describe(platform::Describer& d) override;
  void Awake() override;

  // Bound to a button.
  void RateUs();

  const std::string& AppBundleUrl() const { return _appBundleUrl; }

 private:
  // Marks that the review was offered; only its presence counts, whatever its value.
  static constexpr const char* UserRatedUsKey = "UserRatedUs";
  std::string _appBundleUrl;
};
