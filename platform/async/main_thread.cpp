#include "platform/async/main_thread.h"

#include "platform/core/unhandled_errors.h"

namespace platform {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(fn));
}

void MainThread::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    batch.swap(g_queue);
  }
  for (auto& fn : batch) {
    try {
      fn();
    } catch (...) {
      UnhandledErrors::Report(std::current_exception(), "main-thread queue");
    }
  }
}

void MainThread::Clear() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
}

}  // namespace platform
