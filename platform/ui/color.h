#pragma once
// A colour with straight (not premultiplied) alpha, each channel 0..1. Scene form: [r, g, b, a]
// (a optional) with channels 0..1, or "#RRGGBB" / "#RRGGBBAA".
#include "platform/core/field_traits.h"

namespace platform {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // "#RRGGBB" or "#RRGGBBAA"; false (and `out` untouched) when the text is not one.
  static bool ParseHex(const std::string& text, Color& out);
  // "#RRGGBBAA".
  std::string ToHex() const;
};

template <>
struct FieldTraits<Color> : ValueCopy<Color> {
  static void Read(Color& f, const Json& v, ReadContext& c);
  static void Write(const Color& f, Json& out);
  static void Schema(Json& out);
};

}  // namespace platform
