#include "platform/async/hand_off.h"

#include "platform/async/main_thread.h"

namespace platform {

struct HandOff::Link::State {
  bool alive = true;  // main thread only
};

HandOff::HandOff() : _state(std::make_shared<Link::State>()) {}

HandOff::~HandOff() {
  _state->alive = false;
}

void HandOff::Link::Post(std::function<void()> fn) const {
  MainThread::Post([state = _state, fn = std::move(fn)] {
    if (state->alive) fn();
  });
}

bool HandOff::Link::OwnerAlive() const {
  return _state->alive;
}

}  // namespace platform
