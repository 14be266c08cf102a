#include "platform/async/main_queue.h"

#include "platform/core/unhandled_errors.h"

namespace platform {

void MainQueue::Post(std::function<void()> fn) {
  std::unique_lock lock(_mutex);
  if (_closed) {
    lock.unlock();
    return;  // `fn` and its captures go here, outside the lock
  }
  _queue.push_back(std::move(fn));
}

void MainQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    batch.swap(_queue);
  }
  for (auto& fn : batch) {
    try {
      fn();
    } catch (...) {
      UnhandledErrors::Report(std::current_exception(), "main-thread queue");
    }
  }
}

void MainQueue::Close() {
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(_mutex);
  _closed = true;
  dropped.swap(_queue);
  // `dropped` is destroyed after the lock is released (declared before it).
}

bool MainQueue::IsClosed() const {
  std::lock_guard lock(_mutex);
  return _closed;
}

}  // namespace platform
