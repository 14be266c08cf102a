#pragma once
// Components that take the back key before the page stack does: an open side menu closes on it
// instead of the page under it being popped. The page stack controller asks them first, the
// newest first, and stops at the first that takes the key; it knows none of them. One list per
// run.
//
// Main thread only.
#include <functional>
#include <memory>

#include "platform/core/scoped_connection.h"

namespace UI::UIStates {

class BackKeyInterceptors {
 public:
  // Returns true when it took the key (and acted on it).
  using Interceptor = std::function<bool()>;

  // Registers with the running run's list. The connection removes the interceptor when it goes,
  // as an event's does, and is safe after the run's list has gone.
  static platform::ScopedConnection Add(Interceptor interceptor);
  // Asks the running run's interceptors; false when none took the key (or none runs).
  static bool Intercept();

 private:
  struct List;
  std::shared_ptr<List> _list;
};

}  // namespace UI::UIStates
