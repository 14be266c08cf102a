#include "platform/ads/simulated/simulated_ads_settings.h"

#include <filesystem>
#include <limits>
#include <set>

#include "platform/ads/simulated/json_file.h"
#include "platform/core/errors.h"

namespace platform::ads {

namespace {

using Json = nlohmann::json;

// Reads one document, naming the file and the JSON pointer of a bad value.
class Reader {
 public:
  explicit Reader(std::string label) : _label(std::move(label)) {}

  [[noreturn]] void Fail(const std::string& pointer, const std::string& expected) const {
    throw ArgumentError(_label + ": at " + (pointer.empty() ? "/" : pointer) + ": expected " +
                        expected);
  }

  void Object(const Json& v, const std::string& pointer, const std::set<std::string>& keys) const {
    if (!v.is_object()) Fail(pointer, "an object");
    for (auto& [key, value] : v.items()) {
      if (keys.count(key)) continue;
      std::string names;
      for (auto& k : keys) names += (names.empty() ? "" : ", ") + k;
      Fail(pointer + "/" + key, "one of the members " + names);
    }
  }

  void Number(const Json& object, const std::string& pointer, const char* key, double& out,
              double min, double max, const std::string& expected) const {
    if (!object.contains(key)) return;
    const Json& v = object[key];
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max)
      Fail(pointer + "/" + key, expected);
    out = v.get<double>();
  }

 private:
  std::string _label;
};

constexpr double kMaxSeconds = 24 * 3600;
const char* const kSeconds = "a number of seconds from 0 to 86400";
const char* const kShare = "a number from 0 to 1";

void ReadFormat(const Reader& r, const Json& v, const std::string& pointer,
                SimulatedAdsSettings::Format& f) {
  r.Object(v, pointer, {"latency", "fill"});
  r.Number(v, pointer, "latency", f.latency, 0, kMaxSeconds, kSeconds);
  r.Number(v, pointer, "fill", f.fillRate, 0, 1, kShare);
}

void ReadNetwork(const Reader& r, const Json& v, const std::string& pointer, AdNetwork network,
                 SimulatedAdsSettings::Network& n) {
  bool admob = network == AdNetwork::Admob;
  std::set<std::string> keys{"startLatency", "bannerRefresh", "latency",  "fill",
                             "banner",       "interstitial",  "rewarded", "app-open"};
  if (admob) keys.insert("native");
  r.Object(v, pointer, keys);
  r.Number(v, pointer, "startLatency", n.startLatency, 0, kMaxSeconds, kSeconds);
  r.Number(v, pointer, "bannerRefresh", n.bannerRefresh, 0, kMaxSeconds, kSeconds);

  // Network-wide values first, then each format's own.
  SimulatedAdsSettings::Format* formats[] = {&n.banner, &n.interstitial, &n.rewarded, &n.appOpen,
                                             &n.native};
  const char* names[] = {"banner", "interstitial", "rewarded", "app-open", "native"};
  for (auto* f : formats) {
    r.Number(v, pointer, "latency", f->latency, 0, kMaxSeconds, kSeconds);
    r.Number(v, pointer, "fill", f->fillRate, 0, 1, kShare);
  }
  for (size_t i = 0; i < std::size(formats); ++i)
    if (v.contains(names[i])) ReadFormat(r, v[names[i]], pointer + "/" + names[i], *formats[i]);
}

}  // namespace

SimulatedAdsSettings SimulatedAdsSettings::Defaults() {
  SimulatedAdsSettings s;
  s.admob.bannerRefresh = 60;
  s.applovin.bannerRefresh = 30;
  return s;
}

const SimulatedAdsSettings::Format& SimulatedAdsSettings::Of(AdNetwork network,
                                                             AdFormat format) const {
  const Network& n = Of(network);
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

SimulatedAdsSettings SimulatedAdsSettings::FromJson(const Json& document, const std::string& label,
                                                    const std::string& baseDir,
                                                    const SimulatedAdsSettings& base) {
  Reader r(label);
  SimulatedAdsSettings s = base;
  r.Object(document, "", {"seed", "rewardSeconds", "content", "admob", "applovin"});
  r.Number(document, "", "rewardSeconds", s.rewardSeconds, 0, kMaxSeconds, kSeconds);
  if (document.contains("seed")) {
    const Json& v = document["seed"];
    if (!v.is_number_unsigned() || v.get<uint64_t>() > std::numeric_limits<uint32_t>::max())
      r.Fail("/seed", "an integer from 0 to 4294967295");
    s.seed = static_cast<uint32_t>(v.get<uint64_t>());
  }
  if (document.contains("content")) {
    const Json& v = document["content"];
    if (!v.is_string()) r.Fail("/content", "a folder path");
    std::filesystem::path path = v.get<std::string>();
    if (path.is_relative() && !baseDir.empty()) path = std::filesystem::path(baseDir) / path;
    s.contentDir = path.lexically_normal().string();
  }
  if (document.contains("admob"))
    ReadNetwork(r, document["admob"], "/admob", AdNetwork::Admob, s.admob);
  if (document.contains("applovin"))
    ReadNetwork(r, document["applovin"], "/applovin", AdNetwork::Applovin, s.applovin);
  return s;
}

SimulatedAdsSettings SimulatedAdsSettings::FromFile(const std::string& path,
                                                    const SimulatedAdsSettings& base) {
  Json document = ReadJsonFile(path, "ad settings file");
  std::string dir = std::filesystem::path(path).parent_path().string();
  return FromJson(document, path, dir, base);
}

}  // namespace platform::ads
