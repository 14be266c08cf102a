#pragma once
// Shows the mute state on the toggle of its object (on = muted) and sets the state when the
// toggle is switched. A change made elsewhere moves the toggle, whose own callback then sets the
// same state once more; the second round finds the toggle in place and ends there.
#include "app/audio/audio_mute_subscription.h"
#include "platform/core/component.h"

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
  AudioMuteSubscription _volumeChange;
};

}  // namespace Audio
