/*
 * Adds a fade to the base animator: the base method ends the old sequence and creates a new one,
 * then StartAnimation sets the first alpha and appends the tween to it.
 */
#include "app/ui/animations/overlay_page_animator.h"

#include "platform/core/errors.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"

namespace UI::Animations {

void OverlayPageAnimator::Describe(platform::Describer& d) {
  BasePageAnimator::Describe(d);
  d.Field("animations", animations);
}

void OverlayPageAnimator::Show() {
  // Has to come first; before it, NowAnimation() is still the earlier sequence, which this call
  // kills.
  BasePageAnimator::Show();
  StartAnimation(Animations().ShowAnimationParameters());
}

void OverlayPageAnimator::Hide() {
  BasePageAnimator::Hide();
  StartAnimation(Animations().HideAnimationParameters());
}

void OverlayPageAnimator::StartAnimation(const AlphaAnimationParameters& animationParameters) {
  // Each fade begins at its own start alpha, even when it cuts another one short.
  Group().SetAlpha(animationParameters.AnimationStartAlpha());
  NowAnimation()->Append(platform::Tweens::Fade(Group(), animationParameters.AnimationEndAlpha(),
                                                animationParameters.Duration())
                             ->SetEase(animationParameters.AnimationAlphaCurve()));
}

// Checked at each Show and Hide, so a page without the asset fails when first used, not when
// loaded.
const CanvasGroupAnimationParametes& OverlayPageAnimator::Animations() const {
  if (!animations)
    throw platform::InvalidOperationError("The page animator on " + Object()->Path() +
                                          " has no animations asset.");
  return *animations;
}

}  // namespace UI::Animations
