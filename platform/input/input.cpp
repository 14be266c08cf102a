/*
 * Forwards each static query to the FrameInput of the running context, or to an untouched idle one
 * when there is none.
 */
#include "platform/input/input.h"

#include "platform/core/run_context.h"

namespace platform {

const FrameInput& Input::Running() {
  static const FrameInput idle;
  RunContext* context = RunContext::Running();
  return context && context->input ? *context->input : idle;
}

bool Input::GetMouseButtonDown(int button) {
  return Running().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  return Running().GetMouseButtonUp(button);
}
bool Input::GetMouseButton(int button) {
  return Running().GetMouseButton(button);
}
Vector2 Input::MousePosition() {
  return Running().MousePosition();
}
bool Input::GetKeyDown(KeyCode key) {
  return Running().GetKeyDown(key);
}
bool Input::BackPressed() {
  return Running().BackPressed();
}
int Input::TouchCount() {
  return Running().TouchCount();
}
// The reference points into the run's own list, which the next BeginFrame replaces, so it must not
// be kept across frames.
const std::vector<RawInput>& Input::FrameEvents() {
  return Running().FrameEvents();
}

// Looks the context up itself because Running() gives only const access, and the shared idle input
// must stay unchanged.
void Input::ConsumeBackKey() {
  RunContext* context = RunContext::Running();
  if (context && context->input) context->input->ConsumeBackKey();
}

}  // namespace platform
