#pragma once
// A label that reads one text when sound is on and another when it is off, in the current
// language, through the localized text of its object.
#include <vector>

#include "app/language/localized_string.h"
#include "platform/core/component.h"
#include "platform/core/scoped_connection.h"

namespace Language {
class TextLocalization;
}

namespace Audio {

class OnAudioMuteTextChanger : public platform::Component {
 public:
  std::vector<Language::LocalizedString> volumeOn;
  std::vector<Language::LocalizedString> volumeOff;

  void Describe(platform::Describer& d) override;
  // Finds the localized text; without one it says so once and does nothing afterwards.
  void Awake() override;
  void Start() override;

 private:
  void ChangeVolume(bool isMute);

  Language::TextLocalization* _text = nullptr;
  // On the run's mute state, which outlives this component.
  platform::ScopedConnection _volumeChange;
};

}  // namespace Audio
