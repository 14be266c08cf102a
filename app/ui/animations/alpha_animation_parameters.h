#pragma once
// The numbers of one fade: opacity set at the start, opacity at the end, length and easing.
#include "platform/core/describer.h"
#include "platform/tween/curve.h"

namespace UI::Animations {

class AlphaAnimationParameters {
 public:
  float AnimationStartAlpha() const { return animationStartAlpha; }
  float Duration() const { return duration; }
  const platform::AnimationCurve& AnimationAlphaCurve() const { return animationAlphaCurve; }
  float AnimationEndAlpha() const { return animationEndAlpha; }

  void Describe(platform::Describer& d);

 private:
  float animationStartAlpha = 0;
  float duration = 0;
  platform::AnimationCurve animationAlphaCurve;
  float animationEndAlpha = 0;
};

}  // namespace UI::Animations
