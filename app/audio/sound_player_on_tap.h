#pragma once
// Plays its clip once in every frame in which a press starts, anywhere on the screen, without
// stopping the clips still playing. When it is created it applies the stored mute state, so
// nothing plays before the state is in force.
#include "platform/core/component.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace Audio {

class SoundPlayerOnTap : public platform::Component {
 public:
  platform::AudioClip* sound = nullptr;

  void Describe(platform::Describer& d) override;
  // Applies the mute state, then finds the audio source; without one it says so once and plays
  // nothing.
  void Awake() override;
  void Update() override;

 private:
  platform::AudioSource* _audioSource = nullptr;
};

}  // namespace Audio
