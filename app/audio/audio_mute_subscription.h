#pragma once
// A listener on the mute state held by a component that may go before it: removed when this
// goes, unless the mute state it was added to is gone already (a run that ended first).
#include <functional>
#include <memory>

#include "platform/core/event.h"

namespace Audio {

class AudioMuteChanger;

class AudioMuteSubscription {
 public:
  AudioMuteSubscription() = default;
  ~AudioMuteSubscription() { Reset(); }
  AudioMuteSubscription(const AudioMuteSubscription&) = delete;
  AudioMuteSubscription& operator=(const AudioMuteSubscription&) = delete;

  // Adds `listener` to the current mute state's OnVolumeChange, replacing an earlier one.
  void Listen(std::function<void(bool)> listener);
  void Reset();

 private:
  AudioMuteChanger* _changer = nullptr;
  std::weak_ptr<const void> _changerLifetime;
  platform::EventHandle _handle = 0;
};

}  // namespace Audio
