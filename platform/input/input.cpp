#include "platform/input/input.h"

namespace platform {

namespace {
struct State {
  std::vector<RawInput> events;
  bool down = false;
  bool up = false;
  bool held = false;
  bool back = false;
  Vector2 position;
};
State g_state;
}  // namespace

void Input::BeginFrame() {
  g_state.events = InputQueue::Take();
  g_state.down = g_state.up = g_state.back = false;
  for (const RawInput& e : g_state.events) {
    switch (e.kind) {
      case RawInput::Kind::PointerDown:
        g_state.down = true;
        g_state.held = true;
        g_state.position = e.position;
        break;
      case RawInput::Kind::PointerMove:
        g_state.position = e.position;
        break;
      case RawInput::Kind::PointerUp:
        g_state.up = true;
        g_state.held = false;
        g_state.position = e.position;
        break;
      case RawInput::Kind::BackKey:
        g_state.back = true;
        break;
    }
  }
}

bool Input::GetMouseButtonDown(int button) {
  return button == 0 && g_state.down;
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && g_state.up;
}
bool Input::GetMouseButton(int button) {
  return button == 0 && g_state.held;
}
Vector2 Input::MousePosition() {
  return g_state.position;
}
bool Input::GetKeyDown(KeyCode key) {
  return key == KeyCode::Escape && g_state.back;
}
bool Input::BackPressed() {
  return g_state.back;
}
void Input::ConsumeBackKey() {
  g_state.back = false;
}
int Input::TouchCount() {
  return g_state.held || g_state.down ? 1 : 0;
}
const std::vector<RawInput>& Input::FrameEvents() {
  return g_state.events;
}

void Input::Reset() {
  g_state = State{};
  InputQueue::Clear();
}

}  // namespace platform
