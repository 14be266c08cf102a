#pragma once
// What one frame draws, in order: the scene's active objects walked parent before children,
// siblings in order, each object's graphics in component order. Positions are screen pixels
// (origin bottom-left), colours carry the groups' alpha. What lies under an opaque item that
// covers the whole screen is left out: it could not show. Two lists compare equal exactly when
// the frames they draw would be the same, which is how a still frame is recognised and skipped.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/forward.h"
#include "platform/ui/color.h"
#include "platform/ui/rect_layout.h"

namespace platform {

struct Texture;

struct DrawItem {
  enum class Kind : uint8_t {
    Fill,       // a plain colour over `rect`
    Sprite,     // `uv` of `texture` stretched over `rect`
    Text,       // the Text component `source` in `rect`
    Backdrop,   // what lies under `rect`, blurred by `blur` pixels, tinted by `color`
    Particles,  // the ParticleEffect `source`, its pivot at rect.x, rect.y
  };
  Kind kind = Kind::Fill;
  const Component* source = nullptr;
  Rect rect;
  Color color;
  bool clipped = false;
  Rect clip;
  // Sprite: the region in texture pixels, origin top-left.
  Rect uv;
  const Texture* texture = nullptr;
  uint64_t textureVersion = 0;
  float blur = 0;
  // Pixels per UI unit (text and particles are sized in UI units).
  float scale = 1;
  // Text: a hash of the text and its style; particles: the effect's version.
  uint64_t content = 0;

  bool operator==(const DrawItem&) const = default;
};

class DisplayList {
 public:
  // UI units of blur per unit of a material's "_Size".
  static constexpr float kBlurUnitsPerSize = 4;

  void Build(const Scene& scene, int screenWidth, int screenHeight);
  const std::vector<DrawItem>& Items() const { return _items; }
  // The first item hides every pixel of the screen, so nothing needs clearing under it.
  bool StartsWithCover() const { return _startsWithCover; }
  // Items left out as hidden under a cover, by the last Build.
  size_t Hidden() const { return _hidden; }
  bool operator==(const DisplayList& other) const { return _items == other._items; }
  void Swap(DisplayList& other) {
    _items.swap(other._items);
    std::swap(_startsWithCover, other._startsWithCover);
    std::swap(_hidden, other._hidden);
  }
  void Clear() {
    _items.clear();
    _startsWithCover = false;
    _hidden = 0;
  }

 private:
  struct Walk;
  std::vector<DrawItem> _items;
  bool _startsWithCover = false;
  size_t _hidden = 0;
};

}  // namespace platform
