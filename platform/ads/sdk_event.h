#pragma once
// An event of an ad SDK. Code subscribes on the main thread while the SDK raises the event on a
// thread of its own, so unlike platform::Event every operation is guarded. Add returns the
// listener's ScopedConnection, as platform::Event's does. Listeners run in order of addition,
// outside the lock, on the raising thread; a listener added or removed during a raise does not
// change that raise, and a listener may remove itself.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/listener_list.h"
#include "platform/core/scoped_connection.h"

namespace platform::ads {

template <class... Args>
class SdkEvent {
 public:
  using Listener = std::function<void(Args...)>;

  SdkEvent() = default;
  SdkEvent(const SdkEvent&) = delete;
  SdkEvent& operator=(const SdkEvent&) = delete;

  ScopedConnection Add(Listener listener) { return _list->Add(std::move(listener)); }
  void Clear() { _list->Clear(); }
  size_t Count() const { return _list->Count(); }
  bool HasListeners() const { return Count() != 0; }

  // Raised only when a listener is registered; an error in a listener reaches the raiser.
  void Invoke(Args... args) const { _list->Invoke(args...); }

 private:
  using List = ListenerList<std::mutex, Args...>;
  // Made up front: the main thread adds while the SDK's thread may raise.
  const std::shared_ptr<List> _list = std::make_shared<List>();
};

}  // namespace platform::ads
