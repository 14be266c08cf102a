/*
 * Plays one position slide for each show or hide. Show and Hide let the base animator act first,
 * then pass the matching parameters from the animations asset to StartAnimation, which adds its
 * tweens to the inherited NowAnimation. Initialize must come before both, since it stores the
 * object to move.
 */
#include "app/ui/animations/simple_page_animator.h"

#include "platform/core/errors.h"
#include "platform/tween/tweens.h"

namespace UI::Animations {

void SimplePageAnimator::Describe(platform::Describer& d) {
  BasePageAnimator::Describe(d);
  d.Field("animations", animations);
}

void SimplePageAnimator::Initialize() {
  BasePageAnimator::Initialize();
  _transform = Object();
}

void SimplePageAnimator::Show() {
  BasePageAnimator::Show();
  StartAnimation(Animations().ShowAnimationParameters());
}

void SimplePageAnimator::Hide() {
  BasePageAnimator::Hide();
  StartAnimation(Animations().HideAnimationParameters());
}

void SimplePageAnimator::StartAnimation(const PositionAnimationParameters& animationParameters) {
  // Reached when Show or Hide runs before Initialize. A missing asset is reported first, because
  // Animations() is evaluated as the argument of this call.
  if (!_transform)
    throw platform::InvalidOperationError("The page animator on " + Object()->Path() +
                                          " was not initialized.");
  _transform->SetAnchoredPosition(animationParameters.AnimationStartPosition());
  auto end = animationParameters.AnimationEndPosition();
  auto x = platform::Tweens::AnchorPosX(*_transform, end.x, animationParameters.Duration())
               ->SetEase(animationParameters.AnimationXPositionCurve());
  auto y = platform::Tweens::AnchorPosY(*_transform, end.y, animationParameters.Duration())
               ->SetEase(animationParameters.AnimationYPositionCurve());
  NowAnimation()->Append(x);
  // Inserted at time 0 so that y runs alongside x; a second Append would start y only after x had
  // ended.
  NowAnimation()->Insert(0, y);
}

const AnchoredPositionAnimationParameters& SimplePageAnimator::Animations() const {
  if (!animations)
    throw platform::InvalidOperationError("The page animator on " + Object()->Path() +
                                          " has no animations asset.");
  return *animations;
}

}  // namespace UI::Animations
