#pragma once
// The carousel's glide constants, on the carousel's own object.
#include "platform/core/component.h"

namespace UI::FixedScroll {

class FixedScrollRectData : public platform::Component {
 public:
  // Also what a carousel without this component glides with.
  static constexpr float kDefaultDecelerationRate = 10;
  static constexpr float kDefaultMinLerpedMagnitude = 0.25f;

  // Per second: the glide covers this times the frame time of the remaining distance per frame.
  float decelerationRate = kDefaultDecelerationRate;
  // Squared UI units: the glide snaps onto its target once this close.
  float minLerpedMagnitude = kDefaultMinLerpedMagnitude;

  void Describe(platform::Describer& d) override;

  float DecelerationRate() const { return decelerationRate; }
  float MinLerpedMagnitude() const { return minLerpedMagnitude; }
};

}  // namespace UI::FixedScroll
