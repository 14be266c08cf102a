/*
 * Offers Quit to the scene by name; it logs the event and then asks the runtime to end.
 */
#include "app/services/app_quitter.h"

#include "platform/core/event_log.h"
#include "platform/core/run_context.h"
#include "platform/runtime/runtime.h"

void AppQuitter::Describe(platform::Describer& d) {
  d.Method("Quit", &AppQuitter::Quit);
}

void AppQuitter::Quit() {
  platform::EventLog::Instance().Write("quit");
  // With no running context, or one without a runtime, only the log entry is made.
  if (auto* context = platform::RunContext::Running(); context && context->runtime)
    context->runtime->RequestQuit();
}
