/*
 * Each draw advances four words of state, so a result depends on the seed and on how many draws
 * came before.
 */
#include "platform/core/random.h"

namespace platform {

namespace {
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
  _seed = seed;
  uint64_t x = seed;
  // The generator would stay stuck on four zero words; SplitMix64 gives distinct outputs here, so
  // at most one is zero.
  for (auto& word : _s) word = SplitMix64(x);
}

uint64_t Random::Next() {
  const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
  const uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 45);
  return result;
}

uint64_t Random::Below(uint64_t bound) {
  if (bound == 0) return 0;
  // Draws below `threshold` would make the low residues more likely; 2^64 mod bound of them.
  const uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    uint64_t r = Next();
    if (r >= threshold) return r % bound;
  }
}

int Random::Range(int min, int max) {
  if (max < min) return min;
  // Widened first, since max - min can overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
  return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace platform
