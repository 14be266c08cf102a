#pragma once
// Base of the per-frame components that switch an ad element's tap detection (its collider) on
// and off by how the element lies against another rectangle on screen.
#include "platform/core/component.h"

namespace platform {
class BoxCollider;
}

namespace AD::Native {

class ActionIfOverlaps : public platform::Component {
 public:
  // The other rectangle; without one the component removes itself when created.
  platform::ScreenObject* linkedRect = nullptr;

  void Describe(platform::Describer& d) override;
  void Awake() override;
  void Update() override;

  // True once the component has removed itself (the platform keeps components for the life
  // of the scene, so removal means it never acts again).
  bool IsRemoved() const { return _removed; }

 protected:
  // Whether the collider should be enabled this frame.
  virtual bool ColliderEnabled(const platform::ScreenObject& element,
                               const platform::ScreenObject& linked) const = 0;

  platform::ScreenObject* _transform = nullptr;
  platform::BoxCollider* _collider = nullptr;

 private:
  bool _removed = false;
};

}  // namespace AD::Native
