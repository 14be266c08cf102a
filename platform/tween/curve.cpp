/*
 * Builds, evaluates, reads and writes keyframed curves. JSON from an inline field or from the
 * asset table passes through ReadKeys into the checking constructor, so Evaluate can rely on
 * strictly increasing times. Named curves are stored under the same AssetKind that a "$name" field
 * looks up, and Write picks between the two forms by whether the curve has an asset name.
 */
#include "platform/tween/curve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"

namespace platform {

namespace {

constexpr const char* kCurveShape =
    "a curve: an array of keys [time, value] or [time, value, inTangent, outTangent], in "
    "increasing time";

// The negated test turns away equal times and also a NaN beside another key. Evaluate divides by
// the gap between two keys, so no gap may be 0.
bool IncreasingTimes(const std::vector<Keyframe>& keys) {
  for (size_t i = 1; i < keys.size(); ++i)
    if (!(keys[i].time > keys[i - 1].time)) return false;
  return true;
}

std::vector<Keyframe> ReadKeys(const Json& v, ReadContext& c) {
  if (!v.is_array()) c.Fail(kCurveShape);
  std::vector<Keyframe> keys;
  keys.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    ReadContext::Scope scope(c, i);
    const Json& k = v[i];
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      c.Fail("a key [time, value] or [time, value, inTangent, outTangent]");
    for (auto& n : k)
      if (!n.is_number()) c.Fail("a key of numbers [time, value, inTangent, outTangent]");
    Keyframe key{k[0].get<float>(), k[1].get<float>()};
    if (k.size() == 4) {
      key.inTangent = k[2].get<float>();
      key.outTangent = k[3].get<float>();
    }
    // The constructor checks the order as well; checking here reports the failure within the scope
    // of key i.
    if (!keys.empty() && !(key.time > keys.back().time))
      c.Fail("a key later than the one before it (time " + std::to_string(key.time) + ")");
    keys.push_back(key);
  }
  return keys;
}

// Writes four numbers even for a key read as a pair: [1, 1] becomes [1, 1, 0, 0].
Json WriteKeys(const AnimationCurve& f) {
  Json out = Json::array();
  for (auto& k : f.Keys()) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return out;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  if (!IncreasingTimes(_keys)) throw ArgumentError("Curve keys must be in increasing time.");
}

// With both inner tangents equal to the slope the cubic becomes a straight line: (0, 0) to (2, 6)
// has slope 3 and gives 3 at time 1. Equal times skip the division, and the constructor then
// throws.
AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
  float slope = time1 == time0 ? 0 : (value1 - value0) / (time1 - time0);
  return AnimationCurve({{time0, value0, 0, slope}, {time1, value1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
  return AnimationCurve({{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // Finds the first key later than time. The returns above leave time strictly between the end
  // keys, so both next and next - 1 are real keys.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float dt = k1.time - k0.time;
  // Tangents are slopes per unit of time, while s runs from 0 to 1 over the segment, so they are
  // scaled by its length.
  float m0 = k0.outTangent * dt;
  float m1 = k1.inTangent * dt;
  // An infinite tangent is a step: the segment holds its first value.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
  float s = (time - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // Hermite blend of two values and two tangents. Keys [0, 0, 0, 2] and [1, 1, 0, 0] at time 0.5
  // give 0.125 * 2 + 0.5 * 1 = 0.75.
  return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value +
         (s3 - s2) * m1;
}

void RegisterCurveAssets() {
  SceneLoader::RegisterAssetSection(
      "curves", [](const Json& section, ReadContext& ctx, Scene& scene) {
        for (auto& [name, entry] : section.items()) {
          ReadContext::Scope item(ctx, name);
          auto curve = std::make_shared<AnimationCurve>(ReadKeys(entry, ctx));
          curve->SetAssetName(name);
          scene.AddAsset(AnimationCurve::AssetKind(), name, curve);
        }
      });
}

void FieldTraits<AnimationCurve>::Read(AnimationCurve& f, const Json& v, ReadContext& c) {
  if (v.is_string()) {
    auto text = v.get<std::string>();
    std::string expected =
        "a reference \"$name\" to a curves asset, or " + std::string(kCurveShape);
    if (text.size() < 2 || text[0] != '$') c.Fail(expected);
    void* asset = c.ResolveAsset(text.substr(1), AnimationCurve::AssetKind());
    if (!asset) c.Fail(expected + " (no curve named '" + text.substr(1) + "')");
    f = *static_cast<AnimationCurve*>(asset);
    return;
  }
  f = AnimationCurve(ReadKeys(v, c));
}

void FieldTraits<AnimationCurve>::Write(const AnimationCurve& f, Json& out) {
  out = f.AssetName().empty() ? WriteKeys(f) : Json("$" + f.AssetName());
}

void FieldTraits<AnimationCurve>::Schema(Json& out) {
  field_json::Schema(out, "curve",
                     (std::string("\"$name\" of a curves asset, or ") + kCurveShape).c_str());
}

}  // namespace platform
