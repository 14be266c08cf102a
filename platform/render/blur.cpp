#include "platform/render/blur.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

constexpr int kPasses = 3;
constexpr int kMaxFactor = 8;
// Below this radius a full-size blur is cheap enough and sharper. kMaxFactor bounds the block
// sums of Shrink (see there).
constexpr int kPixelsPerFactor = 4;

// One box pass along a line of `count` pixels spaced `stride` bytes apart. The line is copied
// with `radius` pixels of its edge values on either side, so the running sum needs no clamping.
void BoxLine(uint8_t* line, int count, int stride, int radius, std::vector<uint32_t>& padded) {
  const int n = count + 2 * radius;
  padded.resize(static_cast<size_t>(n) * 4);
  for (int i = 0; i < n; ++i) {
    const uint8_t* p =
        line + static_cast<std::ptrdiff_t>(std::clamp(i - radius, 0, count - 1)) * stride;
    uint32_t* q = padded.data() + static_cast<size_t>(i) * 4;
    q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = p[3];
  }
  const uint32_t window = static_cast<uint32_t>(2 * radius + 1);
  // Dividing by the window as a multiplication by its reciprocal, exact for these sums.
  const uint64_t reciprocal = ((uint64_t{1} << 32) + window - 1) / window;
  uint32_t sum[4] = {0, 0, 0, 0};
  for (int i = 0; i < 2 * radius + 1; ++i)
    for (int c = 0; c < 4; ++c) sum[c] += padded[static_cast<size_t>(i) * 4 + c];
  uint8_t* out = line;
  for (int i = 0; i < count; ++i, out += stride) {
    const uint32_t* leaving = padded.data() + static_cast<size_t>(i) * 4;
    const uint32_t* entering = leaving + window * 4;
    for (int c = 0; c < 4; ++c) {
      out[c] = static_cast<uint8_t>(((sum[c] + window / 2) * reciprocal) >> 32);
      if (i + 1 < count) sum[c] += entering[c] - leaving[c];
    }
  }
}

}  // namespace

void Blur::BoxBlur(Image& image, int radius) {
  if (radius <= 0 || image.width <= 0 || image.height <= 0) return;
  std::vector<uint32_t> scratch;
  const int rowBytes = image.width * 4;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int y = 0; y < image.height; ++y)
      BoxLine(image.rgba.data() + static_cast<size_t>(y) * rowBytes, image.width, 4, radius,
              scratch);
    for (int x = 0; x < image.width; ++x)
      BoxLine(image.rgba.data() + static_cast<size_t>(x) * 4, image.height, rowBytes, radius,
              scratch);
  }
}

void Blur::Shrink(const Image& image, int factor, Image& out) {
  factor = std::max(factor, 1);
  out.width = (image.width + factor - 1) / factor;
  out.height = (image.height + factor - 1) / factor;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  if (factor == 1) {
    std::copy(image.rgba.begin(), image.rgba.end(), out.rgba.begin());
    return;
  }
  // Row by row, so the source is read once, in order. Two channels add up at once in the 16-bit
  // halves of a word: a block holds at most kMaxFactor^2 = 64 pixels, 64 x 255 < 65536.
  std::vector<uint32_t> even(static_cast<size_t>(out.width)), odd(static_cast<size_t>(out.width));
  for (int oy = 0; oy < out.height; ++oy) {
    std::fill(even.begin(), even.end(), 0);
    std::fill(odd.begin(), odd.end(), 0);
    const int y0 = oy * factor, y1 = std::min(y0 + factor, image.height);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
      for (int ox = 0; ox < out.width; ++ox) {
        const int x0 = ox * factor, columns = std::min(factor, image.width - x0);
        uint32_t e = 0, o = 0;
        for (int k = 0; k < columns; ++k) {
          uint32_t px;
          std::memcpy(&px, row + static_cast<size_t>(x0 + k) * 4, 4);
          e += px & 0x00FF00FFu;
          o += (px >> 8) & 0x00FF00FFu;
        }
        even[static_cast<size_t>(ox)] += e;
        odd[static_cast<size_t>(ox)] += o;
      }
    }
    uint8_t* q = out.rgba.data() + static_cast<size_t>(oy) * out.width * 4;
    for (int ox = 0; ox < out.width; ++ox, q += 4) {
      const uint32_t n =
          static_cast<uint32_t>(std::min(factor, image.width - ox * factor) * (y1 - y0));
      const uint32_t e = even[static_cast<size_t>(ox)], o = odd[static_cast<size_t>(ox)];
      // Byte order in memory is kept: bytes 0 and 2 come from `even`, 1 and 3 from `odd`.
      q[0] = static_cast<uint8_t>(((e & 0xFFFF) + n / 2) / n);
      q[1] = static_cast<uint8_t>(((o & 0xFFFF) + n / 2) / n);
      q[2] = static_cast<uint8_t>(((e >> 16) + n / 2) / n);
      q[3] = static_cast<uint8_t>(((o >> 16) + n / 2) / n);
    }
  }
}

int Blur::FactorFor(int radius) {
  return std::clamp(radius / kPixelsPerFactor, 1, kMaxFactor);
}

}  // namespace platform
