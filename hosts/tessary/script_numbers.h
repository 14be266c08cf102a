#pragma once
// The numbers a script may hold: plain decimals (digits, an optional fraction), finite and within
// bounds, so that no wait runs forever. Exponents, hexadecimal, inf and nan are not numbers here.
#include <cstdint>
#include <optional>
#include <string_view>

class ScriptNumbers {
 public:
  // A day of waiting at most, for `wait` and a `wait-for` timeout.
  static constexpr double kMaxSeconds = 24 * 60 * 60;
  static constexpr int64_t kMaxFrames = 100'000'000;
  // Farther than any screen is wide.
  static constexpr double kMaxPixels = 100'000;

  // "12", "0.25": digits with an optional fraction.
  static std::optional<double> Decimal(std::string_view text);
  // "1.5s", "200ms" or "2" (seconds), 0 to kMaxSeconds; the seconds.
  static std::optional<double> Duration(std::string_view text);
  // "120", 0 to kMaxFrames.
  static std::optional<int64_t> Frames(std::string_view text);
  // "-40", "12.5": screen pixels, signed, at most kMaxPixels either way.
  static std::optional<float> Pixels(std::string_view text);
};
