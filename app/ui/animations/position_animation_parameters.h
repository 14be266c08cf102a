#pragma once
// The numbers of one slide: anchored position set at the start, position at the end, one length
// for both axes and an easing per axis.
#include "platform/core/describer.h"
#include "platform/core/vector2.h"
#include "platform/tween/curve.h"

namespace UI::Animations {

class PositionAnimationParameters {
 public:
  platform::Vector2 AnimationStartPosition() const { return animationStartPosition; }
  float Duration() const { return duration; }
  const platform::AnimationCurve& AnimationXPositionCurve() const {
    return animationXPositionCurve;
  }
  const platform::AnimationCurve& AnimationYPositionCurve() const {
    return animationYPositionCurve;
  }
  platform::Vector2 AnimationEndPosition() const { return animationEndPosition; }

  void Describe(platform::Describer& d);

 private:
  platform::Vector2 animationStartPosition;
  float duration = 0;
  platform::AnimationCurve animationXPositionCurve;
  platform::AnimationCurve animationYPositionCurve;
  platform::Vector2 animationEndPosition;
};

}  // namespace UI::Animations
