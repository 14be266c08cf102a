#pragma once
// The collider is enabled while the element does not overlap the linked rectangle.
#include "app/ads/native/action_if_overlaps.h"

namespace AD::Native {

class DisableIfOverlaps : public ActionIfOverlaps {
 protected:
  bool ColliderEnabled(const platform::ScreenObject& element,
                       const platform::ScreenObject& linked) const override;
};

}  // namespace AD::Native
