#pragma once
// Starts analytics when the app starts; when its dependencies are missing, reports that to the
// crash reporter and goes on without it.
#include "platform/core/component.h"

class AnalyticsInitializer : public platform::Component {
 public:
  void Start() override;
};
