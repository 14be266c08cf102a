#pragma once
// A translucent colour blended over a rectangle of an ARGB8888 surface in memory, with the same
// arithmetic as SDL's software renderer (its result to the bit), but in a loop the compiler can
// vectorise: the full-screen dimming under a dialog costs a fraction of SDL's per-pixel blend.
#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace platform {

// Blends (r, g, b, a) over `rect` of `surface`, clipped to `clip` and to the surface; the
// surface must be ARGB8888 and need no locking (a surface over our own memory).
void BlendFillArgb8888(SDL_Surface& surface, const SDL_Rect& rect, const SDL_Rect& clip, uint8_t r,
                       uint8_t g, uint8_t b, uint8_t a);

}  // namespace platform
