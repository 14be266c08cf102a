// Our translucent fill against SDL's software renderer: the same pixels to the bit, for every
// alpha over varied backgrounds, with clipping, on rectangles at and past the surface's edges.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/blend_fill.h"

namespace platform {
namespace {

// Fills the same rectangle on two copies of one background, first with SDL's software renderer and
// then with BlendFillArgb8888, and compares the whole buffers. Five rectangle and clip pairs,
// three colours and 256 alphas make 3840 comparisons. The surfaces only borrow the vectors'
// memory, so each result is read from its vector after the surface is freed.
constexpr int kW = 64, kH = 48;

// Every channel of the background takes many values, opaque and not.
std::vector<uint32_t> Background() {
  std::vector<uint32_t> pixels(kW * kH);
  for (int i = 0; i < kW * kH; ++i) {
    // The unsigned product wraps at 32 bits, which scatters the channel values; each third pixel
    // is then forced opaque.
    uint32_t v = static_cast<uint32_t>(i) * 2654435761u;
    pixels[i] = (i % 3 == 0 ? 0xff000000u : (v & 0xff000000u)) | (v & 0x00ffffffu);
  }
  return pixels;
}

SDL_Surface* Wrap(std::vector<uint32_t>& pixels) {
  // No pixels are copied: the vector must outlive the surface and must not be resized meanwhile.
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kW, kH, 32, kW * 4,
                                            SDL_PIXELFORMAT_ARGB8888);
}

TEST(BlendFill, GivesSdlsPixels) {
  struct Case {
    SDL_Rect rect;
    SDL_Rect clip;  // w == 0: none
  } cases[] = {
      {{0, 0, kW, kH}, {0, 0, 0, 0}},    {{5, 7, 20, 11}, {0, 0, 0, 0}},
      {{-10, -4, 40, 30}, {0, 0, 0, 0}}, {{50, 40, 40, 40}, {0, 0, 0, 0}},
      {{0, 0, kW, kH}, {8, 9, 30, 17}},
  };
  const SDL_Color colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {17, 200, 99, 0}};
  for (const auto& c : cases) {
    for (const auto& colour : colours) {
      // The counter is an int because a Uint8 would wrap from 255 to 0 and never end the loop.
      for (int a = 0; a < 256; a += 1) {
        std::vector<uint32_t> theirs = Background(), ours = Background();
        SDL_Surface* surface = Wrap(theirs);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        if (c.clip.w > 0) SDL_RenderSetClipRect(renderer, &c.clip);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, static_cast<Uint8>(a));
        SDL_RenderFillRect(renderer, &c.rect);
        // SDL may queue draw commands, so they are flushed before the pixels are compared.
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);

        SDL_Surface* mine = Wrap(ours);
        // Our fill takes an explicit clip, so "none" becomes the whole surface.
        SDL_Rect clip = c.clip.w > 0 ? c.clip : SDL_Rect{0, 0, kW, kH};
        BlendFillArgb8888(*mine, c.rect, clip, colour.r, colour.g, colour.b,
                          static_cast<uint8_t>(a));
        SDL_FreeSurface(mine);
        ASSERT_EQ(ours, theirs) << "rect " << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x"
                                << c.rect.h << ", alpha " << a << ", colour " << int(colour.r)
                                << "," << int(colour.g) << "," << int(colour.b);
      }
    }
  }
}

}  // namespace
}  // namespace platform
