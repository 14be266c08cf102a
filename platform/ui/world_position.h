#pragma once
// A screen object's position in the world: its pivot in screen pixels, plus a depth. Setting it
// moves the object's anchored position so the pivot lands on the point; the depth does not change
// drawing (the UI is flat) but is kept for the running run, so code that places things in depth
// reads it back; with no runtime running it reads 0 and is not kept.
#include "platform/core/forward.h"
#include "platform/ui/vector3.h"

namespace platform {

class WorldPosition {
 public:
  static Vector3 Get(const ScreenObject& object);
  static void Set(ScreenObject& object, Vector3 position);
  // Forgets every depth the running run stored (a new scene).
  static void Reset();
};

}  // namespace platform
