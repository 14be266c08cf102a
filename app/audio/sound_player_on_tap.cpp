/*
 * Plays a clip through the audio source of its object on each new press, after putting the mute
 * state in force at Awake.
 */
#include "app/audio/sound_player_on_tap.h"

#include "app/audio/audio_mute_changer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/input/input.h"

namespace Audio {

void SoundPlayerOnTap::Describe(platform::Describer& d) {
  d.Field("sound", sound);
}

void SoundPlayerOnTap::Awake() {
  auto& changer = AudioMuteChanger::Instance();
  // The set applies the volume again, stores it and raises OnVolumeChange, so listeners already
  // added run here.
  changer.SetIsMute(changer.IsMute());
  _audioSource = GetComponent<platform::AudioSource>();
  if (!_audioSource)
    platform::Log::Error("SoundPlayerOnTap on " + Object()->Path() + " has no AudioSource");
}

void SoundPlayerOnTap::Update() {
  if (!_audioSource || !platform::Input::GetMouseButtonDown(0)) return;
  _audioSource->PlayOneShot(sound);
}

}  // namespace Audio
