/*
 * Gathers raw events under a lock and turns them into one frame's state in BeginFrame. The down,
 * up and back flags start afresh there, while held and position carry over between frames.
 */
#include "platform/input/frame_input.h"

namespace platform {

void FrameInput::Push(RawInput event) {
  std::lock_guard lock(_pendingMutex);
  _pending.push_back(event);
}

bool FrameInput::PendingEmpty() const {
  std::lock_guard lock(_pendingMutex);
  return _pending.empty();
}

void FrameInput::BeginFrame() {
  {
    std::lock_guard lock(_pendingMutex);
    _events.clear();
    // Events pushed after this swap wait for the next frame.
    _events.swap(_pending);
  }
  _down = _up = _back = false;
  // A tap that begins and ends within one frame leaves down and up set but held clear.
  for (const RawInput& e : _events) {
    switch (e.kind) {
      case RawInput::Kind::PointerDown:
        _down = true;
        _held = true;
        _position = e.position;
        break;
      case RawInput::Kind::PointerMove:
        _position = e.position;
        break;
      case RawInput::Kind::PointerUp:
        _up = true;
        _held = false;
        _position = e.position;
        break;
      case RawInput::Kind::BackKey:
        _back = true;
        break;
    }
  }
}

}  // namespace platform
