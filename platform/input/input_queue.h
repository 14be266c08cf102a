#pragma once
// Raw input as the host sees it, in screen pixels (origin bottom-left). The host pushes events at
// any time; the input step of a frame takes everything pushed since the last one.
#include <vector>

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

  // Everything pushed since the last call, in order (the input step).
  static std::vector<RawInput> Take();
  static bool Empty();
  static void Clear();
};

}  // namespace platform
