#pragma once
// A hit area over the object's rectangle: while enabled, the event system treats the object as a
// target of pointer input even without a graphic (ad SDKs detect taps on registered views so).
#include "platform/core/component.h"

namespace platform {

class BoxCollider : public Component {
 public:
  bool enabled = true;

  void Describe(Describer& d) override;
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value) { enabled = value; }
};

}  // namespace platform
