#include "platform/async/hand_off.h"

#include "platform/async/main_thread.h"

namespace platform {

struct HandOff::Link::State {
  bool alive = true;  // main thread only
  // The queue of the run the owner was made in (set once, read-only afterwards); null when it
  // was made with no runtime running, and then nothing it posts runs.
  std::shared_ptr<MainQueue> queue;
};

HandOff::HandOff() : _state(std::make_shared<Link::State>()) {
  _state->queue = MainThread::Running();
}

HandOff::~HandOff() {
  _state->alive = false;
}

void HandOff::Link::Post(std::function<void()> fn) const {
  if (!_state->queue) return;
  _state->queue->Post([state = _state, fn = std::move(fn)] {
    if (state->alive) fn();
  });
}

bool HandOff::Link::OwnerAlive() const {
  return _state->alive;
}

}  // namespace platform
