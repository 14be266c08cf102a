#pragma once
// The networks whose personalization a toggle may act on. There is no AdMob value: no toggle acts
// on AdMob.
#include <array>
#include <cstdint>
#include <string_view>

namespace AD {

enum class AdsMediator : int32_t { AppLovin = 0 };

struct AdsMediatorName {
  AdsMediator value;
  std::string_view name;
};

inline constexpr std::array<AdsMediatorName, 1> EnumNames(AdsMediator) {
  return {{{AdsMediator::AppLovin, "AppLovin"}}};
}

}  // namespace AD
