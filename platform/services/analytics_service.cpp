#include "platform/services/analytics_service.h"

#include <nlohmann/json.hpp>

#include "platform/async/main_thread.h"
#include "platform/core/event_log.h"
#include "platform/device/device.h"

namespace platform {

void AnalyticsService::CheckDependencies(std::function<void(const Status&)> continuation) {
  const std::string& setting = Device::GetSettings().analytics;
  Status status{setting == "available" ? "Available" : setting};
  EventLog::Instance().Write("analytics", {{"what", "check"}, {"status", status.name}});
  // The real check completes on a thread of its own; the answer always comes back posted.
  MainThread::Post([status, continuation = std::move(continuation)] { continuation(status); });
}

void AnalyticsService::SetCollectionEnabled(bool enabled) {
  EventLog::Instance().Write("analytics", {{"what", "collection"}, {"enabled", enabled}});
}

}  // namespace platform
