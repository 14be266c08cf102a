/*
 * Reads the simulated network's settings from JSON text or a file and lays them over a base. The
 * text is first read into document structs whose members are all optional, then the Apply
 * functions check each value that is present and copy it over, so whatever the document leaves out
 * keeps the base's value. A value out of range throws SceneError with the label and the JSON
 * pointer of the member. Values given for a whole network are applied before those of its single
 * formats, so the more specific one wins.
 */
#include "platform/ads/simulated/simulated_ads_settings.h"

#include <filesystem>
#include <limits>
#include <optional>

#include "platform/core/errors.h"
#include "platform/core/field_traits.h"
#include "platform/core/record_reader.h"

namespace platform::ads {

namespace {

// The document as the record reader sees it: every member optional, ranges checked after.
struct FormatDocument {
  // Optional, so that a missing member differs from 0, which is a valid latency and a valid fill.
  // ApplyNetwork builds this struct by position, so the two must stay in this order.
  std::optional<double> latency, fill;
  void Describe(Describer& d) {
    d.Field("latency", latency);
    d.Field("fill", fill);
  }
};

template <bool WithNative>
struct NetworkDocument {
  // `latency` and `fill` here are defaults for all formats of the network; the format objects
  // below override them one by one.
  std::optional<double> startLatency, bannerRefresh, latency, fill;
  std::optional<FormatDocument> banner, interstitial, rewarded, appOpen, native;
  void Describe(Describer& d) {
    d.Field("startLatency", startLatency);
    d.Field("bannerRefresh", bannerRefresh);
    d.Field("latency", latency);
    d.Field("fill", fill);
    d.Field("banner", banner);
    d.Field("interstitial", interstitial);
    d.Field("rewarded", rewarded);
    d.Field("app-open", appOpen);
    if (WithNative) d.Field("native", native);  // AppLovin has no native ads
  }
};

struct SettingsDocument {
  // Wider than the 32-bit seed, so that -1 or 4294967296 can be seen and refused; cast unchecked,
  // 4294967296 would become 0.
  std::optional<int64_t> seed;
  std::optional<double> rewardSeconds;
  std::optional<std::string> content;
  std::optional<NetworkDocument<true>> admob;
  std::optional<NetworkDocument<false>> applovin;
  void Describe(Describer& d) {
    d.Field("seed", seed);
    d.Field("rewardSeconds", rewardSeconds);
    d.Field("content", content);
    d.Field("admob", admob);
    d.Field("applovin", applovin);
  }
};

constexpr double kMaxSeconds = 24 * 3600;
const char* const kSeconds = "a number of seconds from 0 to 86400";
const char* const kShare = "a number from 0 to 1";

void Apply(const std::optional<double>& value, double& out, double max, const char* expected,
           const std::string& label, const std::string& pointer) {
  if (!value) return;
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  // Both ends are allowed.
  if (!(*value >= 0 && *value <= max)) throw SceneError(label, pointer, expected);
  out = *value;
}

void ApplyFormat(const FormatDocument& doc, SimulatedAdsSettings::Format& f,
                 const std::string& label, const std::string& pointer) {
  Apply(doc.latency, f.latency, kMaxSeconds, kSeconds, label, pointer + "/latency");
  Apply(doc.fill, f.fillRate, 1, kShare, label, pointer + "/fill");
}

template <bool WithNative>
void ApplyNetwork(const NetworkDocument<WithNative>& doc, SimulatedAdsSettings::Network& n,
                  const std::string& label, const std::string& pointer) {
  Apply(doc.startLatency, n.startLatency, kMaxSeconds, kSeconds, label, pointer + "/startLatency");
  Apply(doc.bannerRefresh, n.bannerRefresh, kMaxSeconds, kSeconds, label,
        pointer + "/bannerRefresh");
  // Network-wide values first, then each format's own.
  const std::optional<FormatDocument>* own[] = {&doc.banner, &doc.interstitial, &doc.rewarded,
                                                &doc.appOpen, &doc.native};
  SimulatedAdsSettings::Format* formats[] = {&n.banner, &n.interstitial, &n.rewarded, &n.appOpen,
                                             &n.native};
  const char* names[] = {"banner", "interstitial", "rewarded", "app-open", "native"};
  // For { "latency": 2, "rewarded": { "latency": 5 } } this loop sets all five latencies to 2,
  // then the next one sets rewarded to 5. A network-wide value also replaces what the base held
  // for a single format.
  for (auto* f : formats) ApplyFormat({doc.latency, doc.fill}, *f, label, pointer);
  for (size_t i = 0; i < std::size(formats); ++i)
    if (*own[i]) ApplyFormat(**own[i], *formats[i], label, pointer + "/" + names[i]);
}

}  // namespace

// Sets only the refresh intervals, in seconds; the rest keeps the struct's initial values.
SimulatedAdsSettings SimulatedAdsSettings::Defaults() {
  SimulatedAdsSettings s;
  s.admob.bannerRefresh = 60;
  s.applovin.bannerRefresh = 30;
  return s;
}

const SimulatedAdsSettings::Format& SimulatedAdsSettings::Of(AdNetwork network,
                                                             AdFormat format) const {
  const Network& n = Of(network);
  // Has no default case, so a compiler that warns about unhandled enum values can point out a new
  // format. Sdk is not a format with settings and ends in the throw below.
  switch (format) {
    case AdFormat::Banner:
      return n.banner;
    case AdFormat::Interstitial:
      return n.interstitial;
    case AdFormat::Rewarded:
      return n.rewarded;
    case AdFormat::AppOpen:
      return n.appOpen;
    case AdFormat::Native:
      return n.native;
    case AdFormat::Sdk:
      break;
  }
  throw ArgumentError(std::string("no settings for the format ") + AdFormatName(format));
}

namespace {

SimulatedAdsSettings Apply(const SettingsDocument& doc, const std::string& label,
                           const std::string& baseDir, const SimulatedAdsSettings& base) {
  // Works on a copy, so a value refused halfway leaves the caller's base unchanged.
  SimulatedAdsSettings s = base;
  Apply(doc.rewardSeconds, s.rewardSeconds, kMaxSeconds, kSeconds, label, "/rewardSeconds");
  if (doc.seed) {
    if (*doc.seed < 0 || *doc.seed > std::numeric_limits<uint32_t>::max())
      throw SceneError(label, "/seed", "an integer from 0 to 4294967295");
    s.seed = static_cast<uint32_t>(*doc.seed);
  }
  if (doc.content) {
    std::filesystem::path path = *doc.content;
    // With baseDir "/cfg", "../ads" becomes "/cfg/../ads" and then "/ads". An absolute path is
    // kept, and with an empty baseDir a relative one stays relative to the working directory.
    // Normalising works on the text alone and does not touch the disk.
    if (path.is_relative() && !baseDir.empty()) path = std::filesystem::path(baseDir) / path;
    s.contentDir = path.lexically_normal().string();
  }
  if (doc.admob) ApplyNetwork(*doc.admob, s.admob, label, "/admob");
  if (doc.applovin) ApplyNetwork(*doc.applovin, s.applovin, label, "/applovin");
  return s;
}

}  // namespace

SimulatedAdsSettings SimulatedAdsSettings::FromText(const std::string& text,
                                                    const std::string& label,
                                                    const std::string& baseDir,
                                                    const SimulatedAdsSettings& base) {
  SettingsDocument doc;
  ReadRecordText(text, label, RecordRules::Strict, [&doc](Describer& d) { doc.Describe(d); });
  return Apply(doc, label, baseDir, base);
}

SimulatedAdsSettings SimulatedAdsSettings::FromFile(const std::string& path,
                                                    const SimulatedAdsSettings& base) {
  SettingsDocument doc;
  ReadRecordFile(path, "ad settings file", RecordRules::Strict,
                 [&doc](Describer& d) { doc.Describe(d); });
  // Relative content is looked up beside the settings file: "conf/ads.json" gives "conf". A bare
  // "ads.json" gives an empty folder, which leaves the path as written.
  return Apply(doc, path, std::filesystem::path(path).parent_path().string(), base);
}

}  // namespace platform::ads
