#pragma once
// Shows the mute state on the toggle of its object (on = muted) and sets the state when the
// toggle is switched. A change made elsewhere moves the toggle, whose own callback then sets the
// same state once more; the second round finds the toggle in place and ends there.
#include "platform/core/component.h"
#include "platform/core/scoped_connection.h"

namespace platform {
class Toggle;
}

namespace Audio {

class AudioToggleButton : public platform::Component {
 public:
  // Finds the toggle; without one it says so once and does nothing afterwards.
  void Awake() override;
  void Start() override;

 private:
  void ChangeVolume(bool isMute);

  platform::Toggle* _volumeToggle = nullptr;
  // On the run's mute state, which outlives this component.
  platform::ScopedConnection _volumeChange;
};

}  // namespace Audio
