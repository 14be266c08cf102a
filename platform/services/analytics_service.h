#pragma once
// The analytics service: its dependency check, answered on the main thread, and switching
// collection on. The desktop stand-in answers `--analytics` and writes `analytics` events;
// see docs/device.md.
#include <functional>
#include <string>

namespace platform {

class AnalyticsService {
 public:
  struct Status {
    std::string name;  // "Available", or the reason the service cannot run
    bool Available() const { return name == "Available"; }
  };

  // Starts the check; `continuation` runs on the main thread with its status (dropped when the
  // run ends first).
  static void CheckDependencies(std::function<void(const Status&)> continuation);
  static void SetCollectionEnabled(bool enabled);
};

}  // namespace platform
