#pragma once
// Fits its panel into the device's safe area once, when it is created, leaving room at the
// bottom for the banner ad. Later changes of orientation or safe area are not followed.
#include "platform/core/component.h"

class SaveZoneFitter : public platform::Component {
 public:
  // Twice the height (50 px) of the standard 320 x 50 banner, reserved at the bottom.
  static constexpr float kBannerReservePixels = 100;

  void Awake() override;
};
