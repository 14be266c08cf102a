#pragma once
// Per-frame input state, as the app reads it. The input step of each frame feeds it from the
// InputQueue; a touch counts as mouse button 0.
#include <vector>

#include "platform/core/vector2.h"
#include "platform/input/input_queue.h"

namespace platform {

enum class KeyCode { Escape };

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

  // The frame's raw events in order, for the event system.
  static const std::vector<RawInput>& FrameEvents();

  // Takes the queue's events into this frame's state; the event system's step calls it first,
  // after the host has pushed this frame's input in the input step.
  static void BeginFrame();
  // Forgets every state and the queue (tests, a new run).
  static void Reset();
};

}  // namespace platform
