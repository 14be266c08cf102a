#pragma once
// Blurring what lies behind a frosted image. A box blur run three times is close to a Gaussian;
// it runs on a copy shrunk by averaging, which the renderer stretches back smoothly, so the cost
// stays near one pass over the area whatever the strength.
#include <cstdint>
#include <vector>

namespace platform {

class Blur {
 public:
  struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
  };

  // Three box passes of `radius` pixels each way, edges clamped; radius 0 leaves it as it is.
  static void BoxBlur(Image& image, int radius);
  // Averages each factor x factor block into one pixel (partial blocks at the edges too). `out`
  // keeps its storage from call to call, so a blur every frame does not allocate.
  static void Shrink(const Image& image, int factor, Image& out);
  // The same from width x height pixels in rows of `pitch` bytes at `pixels` (a surface's area).
  static void Shrink(const uint8_t* pixels, int pitch, int width, int height, int factor,
                     Image& out);
  // Stretches `small` to width x height smoothly (bilinear, sample centres aligned, edges
  // clamped). `out` keeps its storage from call to call.
  static void Stretch(const Image& small, int width, int height, Image& out);
  // The same into rows of `pitch` bytes at `out` (a locked texture's pixels).
  static void Stretch(const Image& small, int width, int height, uint8_t* out, int pitch);
  // The shrink factor for a blur of `radius` pixels: about half of it, from 4 up to 8 (1 for no
  // blur).
  static int FactorFor(int radius);
};

}  // namespace platform
