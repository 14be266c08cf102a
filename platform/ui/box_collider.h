#pragma once
// A hit area over the object's rectangle: while enabled, the event system treats the object as a
// target of pointer input even without a graphic (ad SDKs detect taps on registered views so).
#include "platform/core/component.h"

namespace platform {

class BoxCollider : public Component {
 public:
  void Describe(Describer& d) override;
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool value) { _enabled = value; }

 private:
  bool _enabled = true;
};

}  // namespace platform
