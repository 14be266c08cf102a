#pragma once
// Which ad network and which ad format a call or an event belongs to. The names are those of
// the event log and of the headless script (`ad admob interstitial close`).
#include <optional>
#include <string_view>

namespace platform::ads {

enum class AdNetwork { Admob, Applovin };

// `Sdk` stands for calls that belong to no format (initialisation, privacy flags).
enum class AdFormat { Sdk, Banner, Interstitial, Rewarded, AppOpen, Native };

// "admob", "applovin".
const char* AdNetworkName(AdNetwork network);
// "sdk", "banner", "interstitial", "rewarded", "app-open", "native".
const char* AdFormatName(AdFormat format);
std::optional<AdNetwork> ParseAdNetwork(std::string_view name);
std::optional<AdFormat> ParseAdFormat(std::string_view name);

// Interstitial, rewarded and app-open ads cover the whole screen while they show.
constexpr bool IsFullScreen(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
         format == AdFormat::AppOpen;
}

}  // namespace platform::ads
