#include "app/services/analytics_initializer.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/crash_reporter.h"

void AnalyticsInitializer::Start() {
  // The continuation needs nothing of the component, which may be gone by then.
  platform::AnalyticsService::CheckDependencies([](const platform::AnalyticsService::Status& s) {
    if (s.Available()) {
      platform::AnalyticsService::SetCollectionEnabled(true);
      return;
    }
    platform::CrashReporter::Instance().ReportError(std::runtime_error(""), s.name);
    platform::Log::Error("Exception: " + s.name);
  });
}
