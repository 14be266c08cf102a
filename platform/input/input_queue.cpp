/*
 * Routes host input to the running context's FrameInput, where it waits for the next BeginFrame.
 */
#include "platform/input/input_queue.h"

#include "platform/core/run_context.h"
#include "platform/input/frame_input.h"

namespace platform {

namespace {
void Push(RawInput::Kind kind, Vector2 position) {
  RunContext* context = RunContext::Running();
  // Without a running context or its input, the event is dropped, not kept for a later run.
  if (context && context->input) context->input->Push({kind, position});
}
}  // namespace

void InputQueue::PointerDown(Vector2 px) {
  Push(RawInput::Kind::PointerDown, px);
}
void InputQueue::PointerMove(Vector2 px) {
  Push(RawInput::Kind::PointerMove, px);
}
void InputQueue::PointerUp(Vector2 px) {
  Push(RawInput::Kind::PointerUp, px);
}
void InputQueue::BackKey() {
  Push(RawInput::Kind::BackKey, {});
}

// With no run to hold events, the queue counts as empty.
bool InputQueue::Empty() {
  RunContext* context = RunContext::Running();
  return !context || !context->input || context->input->PendingEmpty();
}

}  // namespace platform
