#include "platform/core/run_context.h"

#include <atomic>

namespace platform {

namespace {
// The single remaining global of a run (see the header). Atomic because worker threads (the
// HTTP worker, the ad SDK threads) may read the frame time while the main thread starts a run.
std::atomic<RunContext*> g_running{nullptr};
}  // namespace

RunContext* RunContext::Running() {
  return g_running.load();
}

void RunContext::SetRunning(RunContext* context) {
  g_running.store(context);
}

}  // namespace platform
