#include "platform/core/run_context.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace platform {

namespace {
// The single remaining global of a run (see the header). Atomic because worker threads (the
// HTTP worker, the ad SDK threads) may read the frame time while the main thread starts a run.
std::atomic<RunContext*> g_running{nullptr};
// Taken to change `g_running` and by readers on other threads that go on to read the context.
std::mutex g_runningMutex;
}  // namespace

RunContext* RunContext::Running() {
  return g_running.load();
}

RunSlots& RunContext::RunningSlots() {
  RunContext* context = g_running.load();
  if (!context || !context->slots) throw std::logic_error("no runtime is running");
  return *context->slots;
}

std::shared_ptr<MainQueue> RunContext::RunningMainQueue() {
  std::lock_guard lock(g_runningMutex);
  RunContext* context = g_running.load();
  return context ? context->mainQueue : nullptr;
}

void RunContext::SetRunning(RunContext* context) {
  std::lock_guard lock(g_runningMutex);
  g_running.store(context);
}

void RunContext::EndRunning(RunContext* context) {
  std::lock_guard lock(g_runningMutex);
  if (g_running.load() == context) g_running.store(nullptr);
}

}  // namespace platform
