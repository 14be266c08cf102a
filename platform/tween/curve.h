#pragma once
// A keyframed curve: cubic Hermite segments between keys, each key with a value and the slopes
// on its two sides. Outside the keys the curve holds the first or last value. Tweens use it as
// their easing: at a fraction p of the duration they take the curve at p * (time of the last key).
//
// Scene form, inline or as a reference into the "curves" asset table:
//   "ease": [[0, 0, 0, 2], [1, 1, 0, 0]]      each key [time, value, inTangent, outTangent]
//   "ease": [[0, 0], [1, 1]]                  [time, value]: flat tangents
//   "ease": "$easeOut"                        assets: { "curves": { "easeOut": [...] } }
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/named_asset.h"

namespace platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve : public NamedAsset {
 public:
  static const char* AssetKind() { return "curves"; }

  AnimationCurve() = default;
  // Keys in strictly increasing time; ArgumentError otherwise.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // A straight line between two points.
  static AnimationCurve Linear(float time0, float value0, float time1, float value1);
  // Flat at both ends, an S between them.
  static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);

  // The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return _keys; }
  size_t Length() const { return _keys.size(); }
  // Time of the last key (0 without keys): the span an easing maps its 0..1 onto.
  float LastKeyTime() const { return _keys.empty() ? 0 : _keys.back().time; }

 private:
  std::vector<Keyframe> _keys;
};

// Installs the "curves" asset table into the scene loader.
void RegisterCurveAssets();

template <>
struct FieldTraits<AnimationCurve> {
  static void Read(AnimationCurve& f, const Json& v, ReadContext& c);
  // A curve that came from the asset table is written back as its "$name".
  static void Write(const AnimationCurve& f, Json& out);
  static void Schema(Json& out);
  static void Copy(AnimationCurve& dst, const AnimationCurve& src, CopyContext&) { dst = src; }
};

}  // namespace platform
