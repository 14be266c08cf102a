#pragma once
// A plain multicast event. Listeners run in order of addition; a listener added or removed while
// the event is being raised does not change that raise (it iterates a snapshot).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

using EventHandle = uint64_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  EventHandle Add(Listener listener) {
    EventHandle handle = ++_nextHandle;
    _listeners.push_back({handle, std::make_shared<Listener>(std::move(listener))});
    return handle;
  }
  void Remove(EventHandle handle) {
    std::erase_if(_listeners, [handle](const Entry& e) { return e.handle == handle; });
  }
  void Clear() { _listeners.clear(); }
  bool HasListeners() const { return !_listeners.empty(); }
  size_t Count() const { return _listeners.size(); }

  // Raised only when a listener is registered; an error in a listener stops the raise and
  // reaches the caller, like a multicast delegate.
  void Invoke(Args... args) const {
    if (_listeners.empty()) return;
    auto snapshot = _listeners;
    for (auto& entry : snapshot) (*entry.fn)(args...);
  }

  // A copy of the listeners registered now, to call later (progress goes only to the listeners
  // of the moment a load starts).
  Event Snapshot() const { return *this; }

 private:
  struct Entry {
    EventHandle handle;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> _listeners;
  EventHandle _nextHandle = 0;
};

}  // namespace platform
