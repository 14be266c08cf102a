/*
 * Ties a mute listener to its holder's lifetime.
 */
#include "app/audio/audio_mute_subscription.h"

#include "app/audio/audio_mute_changer.h"

namespace Audio {

void AudioMuteSubscription::Listen(std::function<void(bool)> listener) {
  // Removes the earlier listener while its handle is still known; overwriting the handle first
  // would leave it registered.
  Reset();
  _changer = &AudioMuteChanger::Instance();
  _changerLifetime = _changer->Lifetime();
  _handle = _changer->OnVolumeChange.Add(std::move(listener));
}

void AudioMuteSubscription::Reset() {
  if (_changer && !_changerLifetime.expired()) _changer->OnVolumeChange.Remove(_handle);
  _changer = nullptr;
}

}  // namespace Audio
