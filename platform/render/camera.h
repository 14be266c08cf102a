#pragma once
// The camera that looks at the screen. The UI is drawn in screen space, so the camera is
// orthographic and its world x, y are screen pixels; it sits at `z` looking along +z, and world
// depth is measured from it. Effects placed in the world (tap particles) use it to turn a screen
// point into a world point.
#include "platform/core/component.h"
#include "platform/ui/vector3.h"

namespace platform {

class Camera : public Component {
 public:
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // The camera's own depth in the world.
  float z = -10;

  void Describe(Describer& d) override;

  // (x, y) pixels and a distance in front of the camera, to a world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // The inverse: z becomes the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  float NearClipPlane() const { return nearClipPlane; }

  // The first camera on an active object of the running scene, or null.
  static Camera* Main();
};

}  // namespace platform
