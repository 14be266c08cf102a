#pragma once
// The size of an AdMob banner in UI units, and where on the screen it sits.
namespace platform::ads::admob {

struct AdSize {
  int width = 320;
  int height = 50;
  // The standard banner, 320 x 50.
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

}  // namespace platform::ads::admob
