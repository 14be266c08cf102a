/*
 * Posts the action to the main thread's queue; an empty one is dropped.
 */
#include "platform/ads/admob/main_thread_executor.h"

#include "platform/async/main_thread.h"

namespace platform::ads::admob {

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> action) {
  if (action) MainThread::Post(std::move(action));
}

}  // namespace platform::ads::admob
