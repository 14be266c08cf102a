/*
 * Describes the two glide constants to the platform, each under its member name.
 */
#include "app/ui/fixed_scroll/fixed_scroll_rect_data.h"

namespace UI::FixedScroll {

void FixedScrollRectData::Describe(platform::Describer& d) {
  d.Field("decelerationRate", decelerationRate);
  d.Field("minLerpedMagnitude", minLerpedMagnitude);
}

}  // namespace UI::FixedScroll
