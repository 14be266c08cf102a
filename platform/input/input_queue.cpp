#include "platform/input/input_queue.h"

#include <mutex>

namespace platform {

namespace {
// The window may deliver input from another thread than the one running frames.
std::mutex g_mutex;
std::vector<RawInput> g_pending;

void Push(RawInput::Kind kind, Vector2 position) {
  std::lock_guard lock(g_mutex);
  g_pending.push_back({kind, position});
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

std::vector<RawInput> InputQueue::Take() {
  std::lock_guard lock(g_mutex);
  std::vector<RawInput> out;
  out.swap(g_pending);
  return out;
}

bool InputQueue::Empty() {
  std::lock_guard lock(g_mutex);
  return g_pending.empty();
}

void InputQueue::Clear() {
  std::lock_guard lock(g_mutex);
  g_pending.clear();
}

}  // namespace platform
