#pragma once
// Raw input as the host sees it, in screen pixels (origin bottom-left). The host pushes events at
// any time into the running run's input (FrameInput); the input step of a frame takes everything
// pushed since the last one. Without a running runtime an event is dropped.
#include "platform/core/vector2.h"

namespace platform {

struct RawInput {
  enum class Kind { PointerDown, PointerMove, PointerUp, BackKey };
  Kind kind;
  Vector2 position;
};

class InputQueue {
 public:
  static void PointerDown(Vector2 px);
  static void PointerMove(Vector2 px);
  static void PointerUp(Vector2 px);
  static void BackKey();
  // Nothing pushed since the last frame took its input.
  static bool Empty();
};

}  // namespace platform
