/*
 * Builds a sprite from a texture region; the texture pointer is moved in, so the sprite shares
 * ownership with its other holders.
 */
#include "platform/ui/sprite.h"

namespace platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

}  // namespace platform
