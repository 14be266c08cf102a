/*
 * Names the show and hide fades as two nested fields, each holding one AlphaAnimationParameters.
 */
#include "app/ui/animations/canvas_group_animation_parametes.h"

namespace UI::Animations {

void CanvasGroupAnimationParametes::Describe(platform::Describer& d) {
  d.Field("showAnimationParameters", showAnimationParameters);
  d.Field("hideAnimationParameters", hideAnimationParameters);
}

}  // namespace UI::Animations
