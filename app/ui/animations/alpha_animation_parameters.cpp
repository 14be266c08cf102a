/*
 * Binds the four values of a fade to named fields, giving the describer access to these private
 * members.
 */
#include "app/ui/animations/alpha_animation_parameters.h"

namespace UI::Animations {

void AlphaAnimationParameters::Describe(platform::Describer& d) {
  d.Field("animationStartAlpha", animationStartAlpha);
  d.Field("duration", duration);
  d.Field("animationAlphaCurve", animationAlphaCurve);
  d.Field("animationEndAlpha", animationEndAlpha);
}

}  // namespace UI::Animations
