#pragma once
// The run's random source: xoshiro256** seeded through splitmix64, so a seed gives the same
// draws on every platform and library (std:: distributions differ between implementations).
#include <array>
#include <cstdint>

namespace platform {

class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 0x7e55a41;

  explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }

  void Seed(uint64_t seed);
  uint64_t Seed() const { return _seed; }

  uint64_t Next();
  // Uniform in [0, bound); 0 when bound is 0. Rejection keeps it unbiased for any bound.
  uint64_t Below(uint64_t bound);
  // Uniform in [min, max], both ends included; min when max < min.
  int Range(int min, int max);
  // Uniform in [0, 1), from the top 24 bits, so every value is exact in a float.
  float Value();

 private:
  uint64_t _seed = 0;
  std::array<uint64_t, 4> _s{};
};

}  // namespace platform
