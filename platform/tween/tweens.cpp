/*
 * Wraps UI properties as getter and setter pairs and hands them to FloatTween through To. The
 * getter runs when the tween starts, not here, so a tween queued in a sequence picks up the value
 * its predecessor left.
 */
#include "platform/tween/tweens.h"

#include "platform/core/screen_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace platform {

namespace {
// Rereads the position on each write and replaces one axis, so X and Y tweens can run together:
// setting x to 20 on (5, 8) gives (20, 8).
void SetAnchoredAxis(ScreenObject& target, float Vector2::*axis, float value) {
  Vector2 position = target.Rect().anchoredPosition;
  position.*axis = value;
  target.SetAnchoredPosition(position);
}
}  // namespace

SequencePtr Tweens::Sequence() {
  // Qualified because a plain Sequence here would name this member function.
  return platform::Sequence::Create();
}

TweenPtr Tweens::To(FloatTween::Getter getter, FloatTween::Setter setter, float to,
                    float duration) {
  return FloatTween::Create(std::move(getter), std::move(setter), to, duration);
}

TweenPtr Tweens::AnchorPosX(ScreenObject& target, float to, float duration) {
  // The lambdas hold a plain pointer, which does not keep the target alive.
  ScreenObject* t = &target;
  return To([t] { return t->Rect().anchoredPosition.x; },
            [t](float v) { SetAnchoredAxis(*t, &Vector2::x, v); }, to, duration);
}

TweenPtr Tweens::AnchorPosY(ScreenObject& target, float to, float duration) {
  ScreenObject* t = &target;
  return To([t] { return t->Rect().anchoredPosition.y; },
            [t](float v) { SetAnchoredAxis(*t, &Vector2::y, v); }, to, duration);
}

TweenPtr Tweens::Fade(CanvasGroup& target, float to, float duration) {
  CanvasGroup* t = &target;
  return To([t] { return t->Alpha(); }, [t](float v) { t->SetAlpha(v); }, to, duration);
}

TweenPtr Tweens::FillAmount(Image& target, float to, float duration) {
  Image* t = &target;
  return To([t] { return t->FillAmount(); }, [t](float v) { t->SetFillAmount(v); }, to, duration);
}

}  // namespace platform
