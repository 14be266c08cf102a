/*
 * Keeps an image's sprite, fill and material, and marks the screen as changed when a setter
 * replaces one.
 */
#include "platform/ui/image.h"

#include <algorithm>

namespace platform {

void Image::Describe(Describer& d) {
  d.Field("sprite", _sprite);
  Graphic::Describe(d);
  d.Field("fillAmount", _fillAmount);
  d.Field("material", _material);
}

void Image::SetSprite(Sprite* value) {
  if (_sprite == value && !_ownedSprite) return;
  _ownedSprite.reset();
  _sprite = value;
  SetDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> value) {
  // The raw pointer is read first, because the move below leaves `value` empty.
  _sprite = value.get();
  _ownedSprite = std::move(value);
  SetDirty();
}

void Image::SetFillAmount(float value) {
  // Clamping before the comparison makes 1.5 on a full image a no-op.
  value = std::clamp(value, 0.0f, 1.0f);
  if (_fillAmount == value) return;
  _fillAmount = value;
  SetDirty();
}

void Image::SetMaterial(std::shared_ptr<Material> value) {
  if (_material == value) return;
  _material = std::move(value);
  SetDirty();
}

}  // namespace platform
