#include "app/audio/audio_toggle_button.h"

#include "app/audio/audio_mute_changer.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/ui/toggle.h"

namespace Audio {

void AudioToggleButton::Awake() {
  _volumeToggle = GetComponent<platform::Toggle>();
  if (!_volumeToggle)
    platform::Log::Error("AudioToggleButton on " + Object()->Path() + " has no Toggle");
}

void AudioToggleButton::Start() {
  if (!_volumeToggle) return;
  _volumeToggle->SetIsOn(AudioMuteChanger::Instance().IsMute());
  _volumeChange = AudioMuteChanger::Instance().OnVolumeChange.Add(
      [this](bool isMute) { ChangeVolume(isMute); });
  // The toggle is on this object and goes with it; the callback holds nothing of this.
  _volumeToggle->onValueChanged
      .AddListener([](bool isOn) { AudioMuteChanger::Instance().SetIsMute(isOn); })
      .Detach();
}

void AudioToggleButton::ChangeVolume(bool isMute) {
  _volumeToggle->SetIsOn(isMute);
}

}  // namespace Audio
