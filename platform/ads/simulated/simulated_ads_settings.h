#pragma once
// How the simulated test network behaves: per network and format, the latency of a load and the
// share of loads that get an ad; how long a rewarded ad shows before it grants the reward; how
// often banners refresh; where the native creatives are. Defaults, or a JSON file (`--ads FILE`):
//
//   { "seed": 7, "rewardSeconds": 5, "content": "content/ads",
//     "admob":    { "startLatency": 0.3, "bannerRefresh": 60, "latency": 1, "fill": 1,
//                   "interstitial": { "latency": 0.5, "fill": 0.8 } },
//     "applovin": { "bannerRefresh": 30, "app-open": { "fill": 0 } } }
//
// A network's "latency" and "fill" apply to each of its formats ("banner", "interstitial",
// "rewarded", "app-open", "native"; AppLovin has no native ads) unless the format sets its own.
// Every member is optional; an unknown member or a value out of range is an error.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ads/ad_kinds.h"

namespace platform::ads {

struct SimulatedAdsSettings {
  struct Format {
    double latency = 1.0;   // seconds from a load to its result (the platform's unscaled clock)
    double fillRate = 1.0;  // 0..1
  };
  struct Network {
    double startLatency = 0.3;  // seconds from Initialize to the start event
    double bannerRefresh = 0;   // seconds between a shown banner's refreshes; 0: never
    Format banner, interstitial, rewarded, appOpen, native;
  };

  Network admob;
  Network applovin;
  double rewardSeconds = 5;  // how long a rewarded ad shows before it grants the reward
  // Of the fill decisions, so a run repeats exactly; none: a draw from the run's random source
  // (--seed), taken when the network is made.
  std::optional<uint32_t> seed;
  // The folder of the native creatives (native.json and its pictures); empty: no native fill.
  std::string contentDir;
  // The device's language as the platform names it ("German"), as a real network reads it at
  // start: its test ads and the creatives' translations speak it (English for any other). Not
  // read from a settings file: the host passes the device's.
  std::string language = "English";

  // AdMob banners refresh every 60 s, AppLovin banners every 30 s until stopped.
  static SimulatedAdsSettings Defaults();
  // Reads a settings file over `base` with the strict record reader; relative paths in it are
  // relative to the file. Throws SceneError naming the file, the JSON pointer and what was
  // expected, IOError when the file cannot be read.
  static SimulatedAdsSettings FromFile(const std::string& path,
                                       const SimulatedAdsSettings& base = Defaults());
  static SimulatedAdsSettings FromText(const std::string& text, const std::string& label,
                                       const std::string& baseDir,
                                       const SimulatedAdsSettings& base = Defaults());

  Network& Of(AdNetwork network) { return network == AdNetwork::Admob ? admob : applovin; }
  const Network& Of(AdNetwork network) const {
    return network == AdNetwork::Admob ? admob : applovin;
  }
  // The settings of one format (Sdk has none: its latency is startLatency).
  const Format& Of(AdNetwork network, AdFormat format) const;
};

}  // namespace platform::ads
