/*
 * Converts colours between float channels, hex text and JSON. Reading accepts hex strings or
 * arrays, while writing yields a four-number array, which keeps channel values that eight-bit hex
 * would round.
 */
#include "platform/ui/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Returns -1 for a character that is no hex digit, which ParseHex turns into a failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Clamping first keeps the result in 0..255, hence two hex digits per channel in ToHex; 0.5 gives
// 127.5, rounded to 128.
int ToByte(float channel) {
  return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

bool Color::ParseHex(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // The digits "80" give 8 * 16 + 0 = 128, so the channel is 128 / 255, about 0.502.
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::string Color::ToHex() const {
  // One '#', eight digits and the terminating zero fill the ten bytes.
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b),
                ToByte(a));
  return buffer;
}

void FieldTraits<Color>::Read(Color& f, const Json& v, ReadContext& c) {
  static const char* kExpected =
      "a colour: [r, g, b] or [r, g, b, a] with channels 0..1, or \"#RRGGBB\" / \"#RRGGBBAA\"";
  if (v.is_string()) {
    if (!Color::ParseHex(v.get<std::string>(), f)) c.Fail(kExpected);
    return;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) c.Fail(kExpected);
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) c.Fail(kExpected);
    channels[i] = v[i].get<float>();
    // Written as a negated range test so that NaN fails too.
    if (!(channels[i] >= 0 && channels[i] <= 1)) c.Fail(kExpected);
  }
  f = {channels[0], channels[1], channels[2], channels[3]};
}

void FieldTraits<Color>::Write(const Color& f, Json& out) {
  out = Json::array({f.r, f.g, f.b, f.a});
}

void FieldTraits<Color>::Schema(Json& out) {
  field_json::Schema(
      out, "color", "[r, g, b] or [r, g, b, a] with channels 0..1, or \"#RRGGBB\" / \"#RRGGBBAA\"");
}

}  // namespace platform
