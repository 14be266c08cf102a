#pragma once
// A plain multicast event. Add returns the listener's ScopedConnection: the listener stays while
// it (or the plain connection it was detached into) and the event both live. Listeners run in
// order of addition; a listener added or removed while the event is being raised does not change
// that raise; the event is raised only with listeners. Main thread only.
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/listener_list.h"
#include "platform/core/scoped_connection.h"

namespace platform {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  ScopedConnection Add(Listener listener) {
    if (!_list) _list = std::make_shared<List>();
    return _list->Add(std::move(listener));
  }
  // Removes every listener; their connections then do nothing.
  void Clear() {
    if (_list) _list->Clear();
  }
  bool HasListeners() const { return Count() != 0; }
  size_t Count() const { return _list ? _list->Count() : 0; }

  void Invoke(Args... args) const {
    if (_list) _list->Invoke(args...);
  }

  // The listeners registered now, to call later (progress goes only to the listeners of the
  // moment a load starts). A listener removed from this event afterwards, by its connection or
  // with the event, is skipped: its owner may be gone.
  Event Snapshot() const {
    Event copy;
    if (!_list) return copy;
    for (auto& slot : _list->Slots())
      copy.Add([slot](Args... args) {
            if (slot->connected) slot->fn(args...);
          })
          .Detach();
    return copy;
  }

 private:
  using List = ListenerList<NoLock, Args...>;
  std::shared_ptr<List> _list;  // made at the first Add
};

}  // namespace platform
