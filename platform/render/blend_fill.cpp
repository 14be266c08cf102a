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
  // The colour premultiplied once, as SDL does before its loop.
  const uint32_t pr = Mul(r, a), pg = Mul(g, a), pb = Mul(b, a), pa = a;
  const uint32_t inva = 255u - a;
  auto* row = static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y0) * surface.pitch;
  for (int y = y0; y < y1; ++y, row += surface.pitch) {
    auto* pixel = reinterpret_cast<uint32_t*>(row) + x0;
    for (int n = x1 - x0; n > 0; --n, ++pixel) {
      uint32_t p = *pixel;
      uint32_t da = p >> 24, dr = (p >> 16) & 0xff, dg = (p >> 8) & 0xff, db = p & 0xff;
      dr = Mul(inva, dr) + pr;
      dg = Mul(inva, dg) + pg;
      db = Mul(inva, db) + pb;
      da = Mul(inva, da) + pa;
      *pixel = (da << 24) | (dr << 16) | (dg << 8) | db;
    }
  }
}

}  // namespace platform
