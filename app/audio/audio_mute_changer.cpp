/*
 * Turns the output volume into a two-state switch and keeps it in the store. Creation reads the
 * stored value and passes it through the same setter that later changes use.
 */
#include "app/audio/audio_mute_changer.h"

#include "platform/audio/audio.h"
#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"
#include "platform/storage/key_value_store.h"

namespace Audio {

AudioMuteChanger& AudioMuteChanger::Instance() {
  // The constructor is private, so make_unique could not call it; the lambda, being inside a
  // member, can.
  return platform::RunContext::RunningSlots().GetOrMake<AudioMuteChanger>(
      [] { return std::unique_ptr<AudioMuteChanger>(new AudioMuteChanger()); });
}

AudioMuteChanger* AudioMuteChanger::IfCreated() {
  auto* running = platform::RunContext::Running();
  return running && running->slots ? running->slots->Find<AudioMuteChanger>() : nullptr;
}

AudioMuteChanger::AudioMuteChanger() {
  auto& store = platform::KeyValueStore::Instance();
  // Only a stored 1 is muted: a missing key, a text or any other number is sound on.
  bool muted = store.HasKey(IsMuteKey) && store.GetInt(IsMuteKey) == 1;
  // Also writes the value back, so a stored 5 becomes 0 here.
  SetIsMute(muted);
}

bool AudioMuteChanger::IsMute() const {
  return platform::Audio::Volume() == 0;
}

void AudioMuteChanger::SetIsMute(bool value) {
  // The volume changes before the event, so a listener calling IsMute gets the new state.
  platform::Audio::SetVolume(value ? 0 : 1);
  platform::KeyValueStore::Instance().SetInt(IsMuteKey, value ? 1 : 0);
  OnVolumeChange.Invoke(value);
}

}  // namespace Audio
