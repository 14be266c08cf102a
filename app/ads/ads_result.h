#pragma once
// The outcome of one request to show a full-screen ad, and the callback that receives it.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace AD {

enum class AdsResult : int32_t {
  Watched = 0,   // shown and closed, or its reward earned
  NotReady = 1,  // nothing shown: nothing loaded, or a cooldown running
  Error = 2,     // the network failed to show its ad
};

struct AdsResultName {
  AdsResult value;
  std::string_view name;
};

// Names for scene fields, logs and tests.
inline constexpr std::array<AdsResultName, 3> EnumNames(AdsResult) {
  return {{{AdsResult::Watched, "Watched"},
           {AdsResult::NotReady, "NotReady"},
           {AdsResult::Error, "Error"}}};
}

// May be empty: a request without a callback.
using AdsResultAction = std::function<void(AdsResult)>;

}  // namespace AD
