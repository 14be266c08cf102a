/*
 * Puts a sprite or a texture on the object's image and resizes the object's rectangle to fit it. A
 * texture is wrapped in a sprite first, so both inputs end in SetAutoSize, which writes the two
 * sizes and then raises the event. Every path runs Initialize first, so callers need no set order.
 */
#include "app/services/image_controller.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/pictures/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/sprite.h"

using platform::Axis;
using platform::RectTransforms;

void ImageController::Describe(platform::Describer& d) {
  d.Field("neededWidth", neededWidth);
  d.Field("neededHeight", neededHeight);
  d.Method("Initialize", &ImageController::Initialize);
  d.Method("SetAutoSize", &ImageController::SetAutoSize);
  d.Method("SetSprite",
           static_cast<void (ImageController::*)(platform::Sprite*)>(&ImageController::SetSprite));
}

void ImageController::Initialize() {
  if (_isInitialized) return;
  _rectTransform = Object();
  _image = GetComponent<platform::Image>();
  // Stays false while the image is missing, so each later call looks for it again.
  _isInitialized = _rectTransform && _image;
  // Said once; without an image every operation does nothing.
  if (!_image && !_reportedMissingImage) {
    _reportedMissingImage = true;
    platform::Log::Error("ImageController on " + Object()->Path() + " has no Image");
  }
}

void ImageController::SetSprite(platform::Sprite* sprite) {
  Initialize();
  if (!_image) return;
  _image->SetSprite(sprite);
  SetAutoSize();
}

void ImageController::SetSprite(std::shared_ptr<platform::Sprite> sprite) {
  Initialize();
  if (!_image) return;
  _image->SetSprite(std::move(sprite));
  SetAutoSize();
}

void ImageController::SetTexture(std::shared_ptr<platform::Texture> texture) {
  if (!texture) {
    // A bare nullptr would pick the raw-pointer overload; the typed null keeps to the shared one.
    SetSprite(std::shared_ptr<platform::Sprite>());
    return;
  }
  // Measured before the texture is moved into the sprite, as the pointer is empty after that.
  platform::Rect whole{0, 0, static_cast<float>(texture->width),
                       static_cast<float>(texture->height)};
  SetSprite(platform::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f},
                                     platform::Sprite::kDefaultPixelsPerUnit));
}

void ImageController::SetAutoSize() {
  Initialize();
  if (!_isInitialized) return;
  const platform::Sprite* sprite = _image->GetSprite();
  if (!sprite) return;
  float w = sprite->rect.width;
  float h = sprite->rect.height;
  // A picture without area has no aspect; dividing by it would write non-numbers into the
  // layout, so the size is left as it is.
  if (!(w > 0) || !(h > 0)) return;
  float aspect = h / w;
  // The width at the box's full height decides which side limits. In a 640 x 360 box a 1600 x 800
  // picture gives 720, too wide, so it becomes 640 x 320; a 500 x 500 picture gives 360 and
  // becomes 360 x 360.
  float widthAtFullHeight = neededHeight / aspect;
  float width, height;
  if (widthAtFullHeight > neededWidth) {
    width = neededWidth;
    height = aspect * neededWidth;
  } else {
    width = widthAtFullHeight;
    height = neededHeight;
  }
  RectTransforms::SetSizeWithCurrentAnchors(*_rectTransform, Axis::Horizontal, width);
  RectTransforms::SetSizeWithCurrentAnchors(*_rectTransform, Axis::Vertical, height);
  OnImageSizeChanged.Invoke({width, height});
}
