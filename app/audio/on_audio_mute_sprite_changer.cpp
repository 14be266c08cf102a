/*
 * Keeps an image's sprite in step with the mute state: Start draws the current state once, then a
 * listener redraws it on each change event.
 */
#include "app/audio/on_audio_mute_sprite_changer.h"

#include "app/audio/audio_mute_changer.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/ui/image.h"

namespace Audio {

void OnAudioMuteSpriteChanger::Describe(platform::Describer& d) {
  d.Field("volumeOn", volumeOn);
  d.Field("volumeOff", volumeOff);
}

void OnAudioMuteSpriteChanger::Awake() {
  _image = GetComponent<platform::Image>();
  if (!_image)
    platform::Log::Error("OnAudioMuteSpriteChanger on " + Object()->Path() + " has no Image");
}

void OnAudioMuteSpriteChanger::Start() {
  if (!_image) return;
  // The event is raised only by a set, so the state at start has to be drawn here.
  ChangeVolume(AudioMuteChanger::Instance().IsMute());
  _volumeChange = AudioMuteChanger::Instance().OnVolumeChange.Add(
      [this](bool isMute) { ChangeVolume(isMute); });
}

void OnAudioMuteSpriteChanger::ChangeVolume(bool isMute) {
  _image->SetSprite(isMute ? volumeOff : volumeOn);
}

}  // namespace Audio
