#pragma once
// The event log records of the ad SDKs: `ad_call` for every call the app makes into an SDK and
// `ad_event` for every event an SDK raises, each with network, format and what. Account settings
// (the SDK key, ad unit ids) are never passed here.
#include <nlohmann/json.hpp>

#include "platform/ads/ad_kinds.h"

namespace platform::ads {

class AdLog {
 public:
  static void Call(AdNetwork network, AdFormat format, const char* what,
                   nlohmann::json fields = nlohmann::json::object());
  static void Event(AdNetwork network, AdFormat format, const char* what,
                    nlohmann::json fields = nlohmann::json::object());
};

}  // namespace platform::ads
