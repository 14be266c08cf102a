#pragma once
// An event of an ad SDK. Code subscribes on the main thread while the SDK raises the event on a
// thread of its own, so unlike platform::Event every operation is guarded. Listeners run in
// order of addition, outside the lock, on the raising thread; a listener added or removed during
// a raise does not change that raise, and a listener may remove itself.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/event.h"

namespace platform::ads {

template <class... Args>
class SdkEvent {
 public:
  using Listener = std::function<void(Args...)>;

  SdkEvent() = default;
  SdkEvent(const SdkEvent&) = delete;
  SdkEvent& operator=(const SdkEvent&) = delete;

  EventHandle Add(Listener listener) {
    std::lock_guard lock(_mutex);
    EventHandle handle = ++_nextHandle;
    _listeners.push_back({handle, std::make_shared<Listener>(std::move(listener))});
    return handle;
  }
  void Remove(EventHandle handle) {
    std::lock_guard lock(_mutex);
    std::erase_if(_listeners, [handle](const Entry& e) { return e.handle == handle; });
  }
  void Clear() {
    std::lock_guard lock(_mutex);
    _listeners.clear();
  }
  size_t Count() const {
    std::lock_guard lock(_mutex);
    return _listeners.size();
  }
  bool HasListeners() const { return Count() != 0; }

  // Raised only when a listener is registered; an error in a listener reaches the raiser.
  void Invoke(Args... args) const {
    std::vector<Entry> snapshot;
    {
      std::lock_guard lock(_mutex);
      snapshot = _listeners;
    }
    for (auto& entry : snapshot) (*entry.fn)(args...);
  }

 private:
  struct Entry {
    EventHandle handle;
    std::shared_ptr<Listener> fn;
  };
  mutable std::mutex _mutex;
  std::vector<Entry> _listeners;
  EventHandle _nextHandle = 0;
};

}  // namespace platform::ads
