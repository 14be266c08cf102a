#pragma once
// Making tweens. Each returns a playing tween (or sequence) that starts at the next tween update;
// chain its settings: `Tweens::Fade(group, 0, 0.25f)->SetEase(curve)`.
#include "platform/core/forward.h"
#include "platform/tween/float_tween.h"
#include "platform/tween/sequence.h"

namespace platform {

class CanvasGroup;
class Image;

class Tweens {
 public:
  // An empty sequence; fill it in the same call.
  static SequencePtr Sequence();
  // Any float property through a getter and a setter.
  static TweenPtr To(FloatTween::Getter getter, FloatTween::Setter setter, float to,
                     float duration);
  // The anchored position's x or y of a screen object's rectangle, in UI units (no snapping).
  static TweenPtr AnchorPosX(ScreenObject& target, float to, float duration);
  static TweenPtr AnchorPosY(ScreenObject& target, float to, float duration);
  // A group's alpha.
  static TweenPtr Fade(CanvasGroup& target, float to, float duration);
  // An image's fill amount (which the image keeps within 0..1).
  static TweenPtr FillAmount(Image& target, float to, float duration);
};

}  // namespace platform
