/*
 * Keeps a localized label in step with the mute state: Start writes the current state's text once,
 * then a listener rewrites it on each change event.
 */
#include "app/audio/on_audio_mute_text_changer.h"

#include "app/audio/audio_mute_changer.h"
#include "app/language/text_localization.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"

namespace Audio {

void OnAudioMuteTextChanger::Describe(platform::Describer& d) {
  d.Field("volumeOn", volumeOn);
  d.Field("volumeOff", volumeOff);
}

void OnAudioMuteTextChanger::Awake() {
  _text = GetComponent<Language::TextLocalization>();
  if (!_text)
    platform::Log::Error("OnAudioMuteTextChanger on " + Object()->Path() +
                         " has no Language.TextLocalization");
}

void OnAudioMuteTextChanger::Start() {
  if (!_text) return;
  ChangeVolume(AudioMuteChanger::Instance().IsMute());
  _volumeChange = AudioMuteChanger::Instance().OnVolumeChange.Add(
      [this](bool isMute) { ChangeVolume(isMute); });
}

void OnAudioMuteTextChanger::ChangeVolume(bool isMute) {
  // The texts are swapped before the refresh; in the other order the label would be refreshed from
  // the previous state's texts.
  _text->SetLocales(isMute ? volumeOff : volumeOn);
  _text->SetTextToActualLanguage();
}

}  // namespace Audio
