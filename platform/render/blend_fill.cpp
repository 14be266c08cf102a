#include "platform/render/blend_fill.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// SDL's own rounding of a channel product (SDL_draw.h).
constexpr uint32_t Mul(uint32_t x, uint32_t y) {
  return x * y / 255;
}

}  // namespace

void BlendFillArgb8888(SDL_Surface& surface, const SDL_Rect& rect, const SDL_Rect& clip, uint8_t r,
                       uint8_t g, uint8_t b, uint8_t a) {
  int x0 = std::max({rect.x, clip.x, 0});
  int y0 = std::max({rect.y, clip.y, 0});
  int x1 = std::min({rect.x + rect.w, clip.x + clip.w, surface.w});
  int y1 = std::min({rect.y + rect.h, clip.y + clip.h, surface.h});
  if (x0 >= x1 || y0 >= y1) return;
  // The colour premultiplied once, as SDL does before its loop; then, for this alpha, each
  // channel's result for every value it can hold, already in its place in the pixel.
  const uint32_t inva = 255u - a;
  const uint32_t add[4] = {a, Mul(r, a), Mul(g, a), Mul(b, a)};
  uint32_t table[4][256];
  for (uint32_t v = 0; v < 256; ++v) {
    uint32_t blended = Mul(inva, v);
    for (int c = 0; c < 4; ++c) table[c][v] = (blended + add[c]) << (24 - 8 * c);
  }
  auto* row = static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y0) * surface.pitch;
  for (int y = y0; y < y1; ++y, row += surface.pitch) {
    auto* pixel = reinterpret_cast<uint32_t*>(row) + x0;
    for (int n = x1 - x0; n > 0; --n, ++pixel) {
      uint32_t p = *pixel;
      *pixel = table[0][p >> 24] | table[1][(p >> 16) & 0xff] | table[2][(p >> 8) & 0xff] |
               table[3][p & 0xff];
    }
  }
}

}  // namespace platform
