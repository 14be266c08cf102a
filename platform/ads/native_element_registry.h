#pragma once
// Which native ad each registered screen element belongs to. An element belongs to one ad at a
// time: registering it with another ad moves it. Main thread only (registration is a screen
// change). A tap counts on an element that is active and has an enabled BoxCollider under the
// point, as the SDK detects taps on registered views through their colliders.
#include <memory>
#include <vector>

#include "platform/core/forward.h"
#include "platform/core/vector2.h"

namespace platform::ads {

class AdObject;

class NativeElementRegistry {
 public:
  // `owner` (the SDK's native ad object) is kept alive while the element is registered with it.
  static void Register(ScreenObject* element, const std::shared_ptr<AdObject>& ad,
                       std::shared_ptr<void> owner);
  // The live ad an element is registered with, or null.
  static std::shared_ptr<AdObject> AdOf(const ScreenObject* element);
  // Whether a tap on the element would count now (active, collider enabled).
  static bool IsTappable(const ScreenObject* element);
  // The distinct live ads with a tappable element under a screen point (pixels).
  static std::vector<std::shared_ptr<AdObject>> AdsAt(Vector2 screenPoint);
  static void Clear();
};

}  // namespace platform::ads
