#include "platform/input/window_input.h"

#include "platform/input/input_queue.h"
#include "platform/window/window.h"

namespace platform {

WindowInput::WindowInput(Window& window) : _window(window) {
  _window.onInput = [this](const WindowEvent& e) { Take(e); };
}

WindowInput::~WindowInput() {
  _window.onInput = nullptr;
}

void WindowInput::Take(const WindowEvent& e) {
  using Kind = WindowEvent::Kind;
  switch (e.kind) {
    case Kind::LeftPress:
      // A press on a bar touches no app.
      if (!e.onFrame) break;
      _pointerDown = true;
      InputQueue::PointerDown(e.at);
      break;
    case Kind::LeftRelease:
    case Kind::FocusLost:
      // After a focus loss the release happens elsewhere; the press ends where the mouse was.
      if (!_pointerDown) break;
      _pointerDown = false;
      InputQueue::PointerUp(e.at);
      break;
    case Kind::Motion:
      InputQueue::PointerMove(e.at);
      break;
    case Kind::Key:
      if (!e.repeat && (e.key == WindowEvent::Key::Escape || e.key == WindowEvent::Key::Back))
        InputQueue::BackKey();
      break;
  }
}

}  // namespace platform
