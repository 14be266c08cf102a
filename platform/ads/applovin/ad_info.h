#pragma once
// What AppLovin tells about an ad with its events (nothing the app reads).
#include <string>

namespace platform::ads::applovin {

struct AdInfo {
  std::string AdFormat;     // "INTER", "REWARDED", "APPOPEN", "BANNER"
  std::string NetworkName;  // the network that filled it
};

// The argument of the initialisation-ended event (not read by the app).
struct SdkConfiguration {
  bool IsSuccessfullyInitialized = true;
};

}  // namespace platform::ads::applovin
