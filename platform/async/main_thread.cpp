/*
 * Forwards posts and drains to the queue that RunContext reports for the running runtime, looked
 * up afresh each call.
 */
#include "platform/async/main_thread.h"

#include "platform/core/run_context.h"

namespace platform {

void MainThread::Post(std::function<void()> fn) {
  if (auto queue = Running()) queue->Post(std::move(fn));
}

void MainThread::Drain() {
  if (auto queue = Running()) queue->Drain();
}

std::shared_ptr<MainQueue> MainThread::Running() {
  return RunContext::RunningMainQueue();
}

}  // namespace platform
