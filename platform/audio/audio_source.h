#pragma once
// Plays clips on its object. PlayOneShot starts a clip without stopping the ones still playing,
// so quick repeats overlap. Every play is a `sound` event (clip, object, volume heard, clips
// playing), which is how headless runs and tests observe sound.
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace platform {

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  float volume = 1;
  bool mute = false;
  bool playOnAwake = false;

  void Describe(Describer& d) override;
  void Awake() override;

  // Plays `clip`.
  void Play();
  // Plays another clip once at volume * volumeScale; nothing when the clip is null.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
};

}  // namespace platform
