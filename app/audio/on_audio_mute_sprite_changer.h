#pragma once
// An image that shows one picture when sound is on and another when it is off.
#include "platform/core/component.h"
#include "platform/core/scoped_connection.h"

namespace platform {
class Image;
class Sprite;
}  // namespace platform

namespace Audio {

class OnAudioMuteSpriteChanger : public platform::Component {
 public:
  platform::Sprite* volumeOn = nullptr;
  platform::Sprite* volumeOff = nullptr;

  void Describe(platform::Describer& d) override;
  // Finds the image; without one it says so once and does nothing afterwards.
  void Awake() override;
  void Start() override;

 private:
  void ChangeVolume(bool isMute);

  platform::Image* _image = nullptr;
  // On the run's mute state, which outlives this component.
  platform::ScopedConnection _volumeChange;
};

}  // namespace Audio
