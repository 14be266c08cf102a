#include "platform/ui/image.h"

#include <algorithm>

namespace platform {

void Image::Describe(Describer& d) {
  d.Field("sprite", sprite);
  Graphic::Describe(d);
  d.Field("fillAmount", fillAmount);
  d.Field("material", material);
}

void Image::SetSprite(Sprite* value) {
  if (sprite == value && !_ownedSprite) return;
  _ownedSprite.reset();
  sprite = value;
  SetDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> value) {
  sprite = value.get();
  _ownedSprite = std::move(value);
  SetDirty();
}

void Image::SetFillAmount(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (fillAmount == value) return;
  fillAmount = value;
  SetDirty();
}

void Image::SetMaterial(std::shared_ptr<Material> value) {
  if (material == value) return;
  material = std::move(value);
  SetDirty();
}

}  // namespace platform
