#pragma once
// The running run's input of this frame (FrameInput of RunContext::Running()), for code that has
// no object to reach its run through. Without a running runtime nothing is pressed.
#include <vector>

#include "platform/core/vector2.h"
#include "platform/input/frame_input.h"

namespace platform {

class Input {
 public:
  // The primary button (0) went down during this frame.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // The primary button is held at the end of this frame's input.
  static bool GetMouseButton(int button);
  // The last known pointer position, screen pixels.
  static Vector2 MousePosition();
  static bool GetKeyDown(KeyCode key);
  // The back key (Escape) was pressed during this frame.
  static bool BackPressed();
  // Something on top of the app (a full-screen ad) took this frame's back key.
  static void ConsumeBackKey();
  static int TouchCount();
  // The frame's raw events in order.
  static const std::vector<RawInput>& FrameEvents();

 private:
  static const FrameInput& Running();
};

}  // namespace platform
