#pragma once
// The collider is enabled only while the element lies fully inside the linked rectangle.
#include "app/ads/native/action_if_overlaps.h"

namespace AD::Native {

class EnableIfFullyOverlaps : public ActionIfOverlaps {
 protected:
  bool ColliderEnabled(const platform::ScreenObject& element,
                       const platform::ScreenObject& linked) const override;
};

}  // namespace AD::Native
