#pragma once
// Ends the app from the scene (the leave-the-app dialog's yes): on a phone the activity finishes,
// on the desktop the run ends after this frame.
#include "platform/core/component.h"

class AppQuitter : public platform::Component {
 public:
  void Describe(platform::Describer& d) override;
  void Quit();
};
