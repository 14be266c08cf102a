#pragma once
// Holds one UI image and sizes it so that a picture of any aspect ratio fits inside a
// neededWidth x neededHeight box without distortion: the largest such size, one side always
// equal to the box's.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/vector2.h"

namespace platform {
class Image;
class Sprite;
struct Texture;
}  // namespace platform

class ImageController : public platform::Component {
 public:
  float neededWidth = 640;
  float neededHeight = 360;

  // Raised after every resize with (width, height) in UI units.
  platform::Event<platform::Vector2> OnImageSizeChanged;

  void Describe(platform::Describer& d) override;

  // Finds the rectangle and the image on the same object, the first time only. Every other
  // operation calls it itself. Without an image it says so once, at the first call, and every
  // operation does nothing.
  void Initialize();
  // Shows the picture and fits the size to it.
  void SetSprite(platform::Sprite* sprite);
  void SetSprite(std::shared_ptr<platform::Sprite> sprite);
  // Makes a centred picture of the whole texture and shows it through SetSprite.
  void SetTexture(std::shared_ptr<platform::Texture> texture);
  // Fits the size to the current picture. Without a picture, or with one of zero width or
  // height, the size stays as it is and nothing is raised.
  void SetAutoSize();

  bool IsInitialized() const { return _isInitialized; }
  platform::Image* GetImage() const { return _image; }

 private:
  // The rectangle is the object's own.
  platform::ScreenObject* _rectTransform = nullptr;
  bool _isInitialized = false;
  platform::Image* _image = nullptr;
  bool _reportedMissingImage = false;
};
