#pragma once
// The input of one run (its context owns it): the raw events the host pushed since the last
// frame, and this frame's state taken from them. A touch counts as mouse button 0.
#include <mutex>
#include <vector>

#include "platform/core/vector2.h"
#include "platform/input/input_queue.h"

namespace platform {

enum class KeyCode { Escape };

class FrameInput {
 public:
  // The host's side, at any time and from any thread: raw events in screen pixels.
  void Push(RawInput event);
  bool PendingEmpty() const;

  // Takes the pushed events into this frame's state; the event system's step calls it first,
  // after the host has pushed this frame's input in the input step.
  void BeginFrame();

  // The primary button (0) went down during this frame.
  bool GetMouseButtonDown(int button) const { return button == 0 && _down; }
  bool GetMouseButtonUp(int button) const { return button == 0 && _up; }
  // The primary button is held at the end of this frame's input.
  bool GetMouseButton(int button) const { return button == 0 && _held; }
  // The last known pointer position, screen pixels.
  Vector2 MousePosition() const { return _position; }
  bool GetKeyDown(KeyCode key) const { return key == KeyCode::Escape && _back; }
  // The back key (Escape) was pressed during this frame.
  bool BackPressed() const { return _back; }
  // Something on top of the app (a full-screen ad) took this frame's back key.
  void ConsumeBackKey() { _back = false; }
  int TouchCount() const { return _held || _down ? 1 : 0; }
  // The frame's raw events in order, for the event system.
  const std::vector<RawInput>& FrameEvents() const { return _events; }

 private:
  // The window may deliver input from another thread than the one running frames.
  mutable std::mutex _pendingMutex;
  std::vector<RawInput> _pending;
  std::vector<RawInput> _events;
  bool _down = false;
  bool _up = false;
  bool _held = false;
  bool _back = false;
  Vector2 _position;
};

}  // namespace platform
