#pragma once
// A tween of one float property, reached through a getter and a setter.
#include <functional>
#include <memory>

#include "platform/tween/tween.h"

namespace platform {

class FloatTween : public Tween {
 public:
  using Getter = std::function<float()>;
  using Setter = std::function<void(float)>;

  // A playing tween from the property's value at its start to `to` over `duration` seconds
  // (negative counts as 0).
  static std::shared_ptr<FloatTween> Create(Getter getter, Setter setter, float to, float duration);

  float Duration() const override { return _duration; }
  float From() const { return _from; }
  float To() const { return _to; }

 protected:
  void Startup() override;
  void Render(float elapsed) override;

 private:
  FloatTween(Getter getter, Setter setter, float to, float duration);

  Getter _getter;
  Setter _setter;
  float _from = 0;
  float _to;
  float _duration;
};

}  // namespace platform
