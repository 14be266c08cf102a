/*
 * Names the show and hide slides as two nested fields, each with a Describe of its own.
 */
#include "app/ui/animations/anchored_position_animation_parameters.h"

namespace UI::Animations {

void AnchoredPositionAnimationParameters::Describe(platform::Describer& d) {
  d.Field("showAnimationParameters", showAnimationParameters);
  d.Field("hideAnimationParameters", hideAnimationParameters);
}

}  // namespace UI::Animations
