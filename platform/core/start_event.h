#pragma once
// Raises a scene-wired event when the scene starts (after every component woke), so a scene can
// start work such as loading ads without a component of its own for it.
#include "platform/core/component.h"
#include "platform/core/scene_event.h"

namespace platform {

class StartEvent : public Component {
 public:
  SceneEvent<> onStart;

  void Describe(Describer& d) override { d.Field("onStart", onStart); }
  void Start() override { onStart.Invoke(); }
};

}  // namespace platform
