#pragma once
// A cooldown of the settings, in seconds, as the milliseconds the wait takes: multiplied by
// 1000 in 32-bit floating point and truncated toward zero (0.0005 s gives none). A negative
// cooldown waits for nothing; one beyond the range of the wait waits as long as it can.
#include <limits>

namespace AD {

constexpr int CoolDownMilliseconds(float seconds) {
  // 2^31: the first float that does not fit an int.
  constexpr float kBeyondInt = 2147483648.0f;
  float milliseconds = seconds * 1000.0f;
  if (!(milliseconds > 0)) return 0;
  if (milliseconds >= kBeyondInt) return std::numeric_limits<int>::max();
  return static_cast<int>(milliseconds);
}

}  // namespace AD
