#pragma once
// What the simulated network's own test ads say, in the device's language as a real network
// would (English, Russian, German, Indonesian, Portuguese, Spanish; English for any other): the
// full-screen ad's header and title, the rewarded ad's status lines and the banner's label.
#include <string>

#include "platform/ads/ad_kinds.h"

namespace platform::ads {

struct TestAdTexts {
  std::string header;        // over the full-screen ad's title: "TEST AD"
  std::string bannerLabel;   // before the banner's title: "Test ad"
  std::string titlePattern;  // "{network} {format}"
  std::string interstitial, rewarded, appOpen, banner, other;  // the formats' names
  std::string rewardPending;  // "{seconds}" stands for the reward's delay
  std::string rewardGranted;

  // The texts for a language named as the platform names it ("German"); English for any other.
  static const TestAdTexts& For(const std::string& languageName);
  // "AdMob interstitial", "Полноэкранная реклама AdMob", ...
  std::string Title(AdNetwork network, AdFormat format) const;
  std::string RewardPending(double seconds) const;
};

}  // namespace platform::ads
