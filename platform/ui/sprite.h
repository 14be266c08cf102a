#pragma once
// A picture: a region of a texture, in texture pixels (origin bottom-left), with a pivot
// (fractions of the region) and a pixels-per-unit density.
#include <memory>

#include "platform/core/named_asset.h"
#include "platform/pictures/texture.h"
#include "platform/ui/rect_layout.h"

namespace platform {

class Sprite : public NamedAsset {
 public:
  static const char* AssetKind() { return "sprites"; }
  static constexpr float kDefaultPixelsPerUnit = 100;

  std::shared_ptr<Texture> texture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = kDefaultPixelsPerUnit;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);
};

}  // namespace platform
