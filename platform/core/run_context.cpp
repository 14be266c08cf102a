#include "platform/core/run_context.h"

namespace platform {

namespace {
// The single remaining global of a run (see the header).
RunContext* g_running = nullptr;
}  // namespace

RunContext* RunContext::Running() {
  return g_running;
}

void RunContext::SetRunning(RunContext* context) {
  g_running = context;
}

}  // namespace platform
