#pragma once
// The listeners of one event in order of addition: owned by the event, reached weakly by its
// connections. `Lock` guards the list: a no-op for the main thread's events, a mutex for an ad
// SDK's, which are raised on the SDK's thread. A raise calls a snapshot, taken under the lock
// and called outside it, so a listener added or removed meanwhile does not change that raise and
// a listener removed (even destroyed) while it runs finishes safely.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/connection.h"
#include "platform/core/scoped_connection.h"

namespace platform {

// The lock of a list that only the main thread touches.
struct NoLock {
  void lock() {}
  void unlock() {}
};

template <class Lock, class... Args>
class ListenerList final : public ListenerTable,
                           public std::enable_shared_from_this<ListenerList<Lock, Args...>> {
 public:
  using Listener = std::function<void(Args...)>;
  struct Slot {
    uint64_t id;
    Listener fn;
    bool connected = true;  // false once removed, by a connection, Clear or the list's end
  };

  ~ListenerList() override {
    for (auto& slot : _slots) slot->connected = false;
  }

  ScopedConnection Add(Listener listener) {
    std::lock_guard lock(_lock);
    uint64_t id = ++_lastId;
    _slots.push_back(std::make_shared<Slot>(Slot{id, std::move(listener)}));
    return ScopedConnection(Connection(this->weak_from_this(), id));
  }
  void Remove(uint64_t id) override {
    std::lock_guard lock(_lock);
    std::erase_if(_slots, [id](const std::shared_ptr<Slot>& s) {
      if (s->id != id) return false;
      s->connected = false;
      return true;
    });
  }
  bool Holds(uint64_t id) const override {
    std::lock_guard lock(_lock);
    for (auto& slot : _slots)
      if (slot->id == id) return true;
    return false;
  }
  void Clear() {
    std::lock_guard lock(_lock);
    for (auto& slot : _slots) slot->connected = false;
    _slots.clear();
  }
  size_t Count() const {
    std::lock_guard lock(_lock);
    return _slots.size();
  }
  std::vector<std::shared_ptr<Slot>> Slots() const {
    std::lock_guard lock(_lock);
    return _slots;
  }

  // An error in a listener stops the raise and reaches the raiser, like a multicast delegate.
  void Invoke(Args... args) const {
    for (auto& slot : Slots()) slot->fn(args...);
  }

 private:
  mutable Lock _lock;
  std::vector<std::shared_ptr<Slot>> _slots;
  uint64_t _lastId = 0;
};

}  // namespace platform
