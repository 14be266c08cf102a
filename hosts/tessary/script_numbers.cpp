/*
 * Reads numbers under one strict grammar and gives nullopt for text that does not fit. Duration
 * and Pixels strip their unit or sign, leave the rest to Decimal and then apply their limit;
 * Frames reads whole numbers on its own.
 */
#include "hosts/tessary/script_numbers.h"

#include <cctype>
#include <charconv>

namespace {

// Digits with an optional fraction ("12", "0.25"); nothing else.
bool IsPlainDecimal(std::string_view text) {
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i > start;
  };
  if (!digits()) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  return i == text.size();
}

}  // namespace

std::optional<double> ScriptNumbers::Decimal(std::string_view text) {
  // from_chars alone would also accept "-1", "inf" and "nan".
  if (!IsPlainDecimal(text)) return std::nullopt;
  double value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ScriptNumbers::Duration(std::string_view text) {
  double scale = 1;
  // The longer suffix comes first because "200ms" also ends in "s": stripping just that would
  // leave "200m", which Decimal refuses. Here 200 * 0.001 gives 0.2 seconds.
  if (text.ends_with("ms")) {
    text.remove_suffix(2);
    scale = 0.001;
  } else if (text.ends_with("s")) {
    text.remove_suffix(1);
  }
  auto value = Decimal(text);
  if (!value) return std::nullopt;
  double seconds = *value * scale;
  if (seconds > kMaxSeconds) return std::nullopt;
  return seconds;
}

std::optional<int64_t> ScriptNumbers::Frames(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;  // kMaxFrames has 9 digits
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  int64_t value = 0;
  // Nine digits at most cannot overflow int64_t, so the result needs no error check.
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > kMaxFrames) return std::nullopt;
  return value;
}

std::optional<float> ScriptNumbers::Pixels(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  // At most one sign is removed, so "--5" becomes "-5", which Decimal refuses.
  if (negative || (!text.empty() && text.front() == '+')) text.remove_prefix(1);
  auto value = Decimal(text);
  if (!value || *value > kMaxPixels) return std::nullopt;
  return static_cast<float>(negative ? -*value : *value);
}
