/*
 * Reads the property once, when the tween starts, and from then on only writes it, so changes made
 * elsewhere meanwhile are overwritten at the next render. From 2 to 10, an eased fraction of 0.25
 * sets 4.
 */
#include "platform/tween/float_tween.h"

#include <algorithm>

namespace platform {

FloatTween::FloatTween(Getter getter, Setter setter, float to, float duration)
    : _getter(std::move(getter)),
      _setter(std::move(setter)),
      _to(to),
      _duration(std::max(0.0f, duration)) {}

std::shared_ptr<FloatTween> FloatTween::Create(Getter getter, Setter setter, float to,
                                               float duration) {
  std::shared_ptr<FloatTween> tween(
      new FloatTween(std::move(getter), std::move(setter), to, duration));
  // Needs the finished shared_ptr, so it cannot move into the constructor.
  Track(tween);
  return tween;
}

void FloatTween::Startup() {
  _from = _getter();
}

void FloatTween::Render(float elapsed) {
  float k = EasedFraction(elapsed);
  // The end value exactly, not from + (to - from) rounded.
  _setter(k == 1.0f ? _to : _from + (_to - _from) * k);
}

}  // namespace platform
