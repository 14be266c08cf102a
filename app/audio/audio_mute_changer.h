#pragma once
// The app's one sound switch. The global output volume is the state (0 muted, 1 sound on); the
// stored "IsMute" carries it across launches. Every set applies the volume, stores the value and
// raises OnVolumeChange, also when the value does not change. There is one per run: it lives in
// the running runtime's slots and goes with the runtime.
#include "platform/core/event.h"

namespace Audio {

class AudioMuteChanger {
 public:
  // The running runtime's, made on first use from the stored state; throws std::logic_error
  // when none runs.
  static AudioMuteChanger& Instance();
  // The running run's instance when it has been made, else null; never makes it.
  static AudioMuteChanger* IfCreated();

  // True exactly when the global output volume is 0.
  bool IsMute() const;
  void SetIsMute(bool value);

  // Raised with the new state (true = muted) on every set.
  platform::Event<bool> OnVolumeChange;

 private:
  AudioMuteChanger();

  static constexpr const char* IsMuteKey = "IsMute";
};

}  // namespace Audio
