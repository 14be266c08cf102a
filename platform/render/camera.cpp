/*
 * Converts between screen and world points by shifting depth alone, and finds the main camera by
 * scanning the scene's components on each call, giving null when no runtime is current.
 */
#include "platform/render/camera.h"

#include "platform/runtime/runtime.h"

namespace platform {

void Camera::Describe(Describer& d) {
  d.Field("nearClipPlane", nearClipPlane);
  d.Field("farClipPlane", farClipPlane);
  d.Field("z", z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  // With z at -10, a screen depth of 10 becomes world depth 0.
  return {screen.x, screen.y, z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return {world.x, world.y, world.z - z};
}

Camera* Camera::Main() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return nullptr;
  for (Component* c : runtime->GetScene().AllComponents()) {
    auto* camera = dynamic_cast<Camera*>(c);
    if (camera && camera->Object() && camera->Object()->ActiveInHierarchy()) return camera;
  }
  return nullptr;
}

}  // namespace platform
