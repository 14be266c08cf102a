/*
 * Maps networks and formats to their log names and back by scanning two small tables, so both
 * directions share one spelling. A value added to either enum needs a row here: without one its
 * name comes out as "unknown" and no text parses to it.
 */
#include "platform/ads/ad_kinds.h"

#include <array>
#include <utility>

namespace platform::ads {

namespace {
constexpr std::array<std::pair<AdNetwork, const char*>, 2> kNetworks{{
    {AdNetwork::Admob, "admob"},
    {AdNetwork::Applovin, "applovin"},
}};
constexpr std::array<std::pair<AdFormat, const char*>, 6> kFormats{{
    {AdFormat::Sdk, "sdk"},
    {AdFormat::Banner, "banner"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::AppOpen, "app-open"},
    {AdFormat::Native, "native"},
}};
}  // namespace

const char* AdNetworkName(AdNetwork network) {
  for (auto& [value, name] : kNetworks)
    if (value == network) return name;
  return "unknown";
}

const char* AdFormatName(AdFormat format) {
  for (auto& [value, name] : kFormats)
    if (value == format) return name;
  return "unknown";
}

// The whole text must match, case included: "admob" gives Admob, while "AdMob" gives nullopt.
std::optional<AdNetwork> ParseAdNetwork(std::string_view text) {
  for (auto& [value, name] : kNetworks)
    if (text == name) return value;
  return std::nullopt;
}

std::optional<AdFormat> ParseAdFormat(std::string_view text) {
  for (auto& [value, name] : kFormats)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace platform::ads
