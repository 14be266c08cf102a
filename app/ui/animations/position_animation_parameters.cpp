/*
 * Binds the two positions of a slide, its shared duration and its separate x and y curves to named
 * fields.
 */
#include "app/ui/animations/position_animation_parameters.h"

namespace UI::Animations {

void PositionAnimationParameters::Describe(platform::Describer& d) {
  d.Field("animationStartPosition", animationStartPosition);
  d.Field("duration", duration);
  d.Field("animationXPositionCurve", animationXPositionCurve);
  d.Field("animationYPositionCurve", animationYPositionCurve);
  d.Field("animationEndPosition", animationEndPosition);
}

}  // namespace UI::Animations
