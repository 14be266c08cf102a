#include "platform/render/blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

constexpr int kPasses = 3;
constexpr int kMaxFactor = 8;
// Blurs run on a copy shrunk by about half their radius, so the small copy is blurred by about two
// pixels whatever the strength. Even the smallest blur shrinks the copy by 4 (the shrink and the
// smooth stretch back soften it by about that much anyway), since passes over a full-size
// 1080 x 1920 frame would not fit a frame. kMaxFactor bounds the block sums of Shrink (see there).
constexpr int kPixelsPerFactor = 2;
constexpr int kMinFactor = 4;
// Fixed-point weights of the stretch: 8 bits a direction.
constexpr uint32_t kWeightOne = 256;

// Rounds sum / window: a table of every sum a window of bytes can make, filled by
// sum * reciprocal (exact for these sums), so each pixel's division is one lookup.
struct Divider {
  explicit Divider(int radius) : quotients(static_cast<size_t>(255 * (2 * radius + 1) + 1)) {
    const uint32_t window = static_cast<uint32_t>(2 * radius + 1);
    const uint64_t reciprocal = ((uint64_t{1} << 32) + window - 1) / window;
    for (size_t sum = 0; sum < quotients.size(); ++sum)
      quotients[sum] = static_cast<uint8_t>(((sum + window / 2) * reciprocal) >> 32);
  }
  uint8_t operator()(uint32_t sum) const { return quotients[sum]; }
  std::vector<uint8_t> quotients;
};

// One box pass along each row, edges clamped. `line` holds a copy of the row being written.
void BoxRows(Blur::Image& image, int radius, const Divider& divide, std::vector<uint8_t>& line) {
  const int w = image.width;
  line.resize(static_cast<size_t>(w) * 4);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * w * 4;
    std::memcpy(line.data(), row, line.size());
    const uint8_t* in = line.data();
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int k = -radius; k <= radius; ++k) {
      const uint8_t* p = in + static_cast<size_t>(std::clamp(k, 0, w - 1)) * 4;
      for (int c = 0; c < 4; ++c) sum[c] += p[c];
    }
    for (int x = 0; x < w; ++x) {
      uint8_t* out = row + static_cast<size_t>(x) * 4;
      const uint8_t* entering = in + static_cast<size_t>(std::min(x + radius + 1, w - 1)) * 4;
      const uint8_t* leaving = in + static_cast<size_t>(std::max(x - radius, 0)) * 4;
      for (int c = 0; c < 4; ++c) {
        out[c] = divide(sum[c]);
        sum[c] += entering[c];
        sum[c] -= leaving[c];
      }
    }
  }
}

// One box pass down the columns, edges clamped: all columns at once, a row at a time, so memory
// is read in order (a column at a time strides through the whole picture for every pixel).
void BoxColumns(Blur::Image& image, int radius, const Divider& divide, std::vector<uint8_t>& out,
                std::vector<uint32_t>& sums) {
  const int w = image.width, h = image.height;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  const uint8_t* in = image.rgba.data();
  out.resize(image.rgba.size());
  sums.assign(rowBytes, 0);
  for (int k = -radius; k <= radius; ++k) {
    const uint8_t* row = in + static_cast<size_t>(std::clamp(k, 0, h - 1)) * rowBytes;
    for (size_t i = 0; i < rowBytes; ++i) sums[i] += row[i];
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* dst = out.data() + static_cast<size_t>(y) * rowBytes;
    const uint8_t* entering = in + static_cast<size_t>(std::min(y + radius + 1, h - 1)) * rowBytes;
    const uint8_t* leaving = in + static_cast<size_t>(std::max(y - radius, 0)) * rowBytes;
    for (size_t i = 0; i < rowBytes; ++i) {
      dst[i] = divide(sums[i]);
      sums[i] += entering[i];
      sums[i] -= leaving[i];
    }
  }
  image.rgba.swap(out);
}

}  // namespace

void Blur::BoxBlur(Image& image, int radius) {
  if (radius <= 0 || image.width <= 0 || image.height <= 0) return;
  const Divider divide(radius);
  std::vector<uint8_t> scratch;
  std::vector<uint32_t> sums;
  for (int pass = 0; pass < kPasses; ++pass) {
    BoxRows(image, radius, divide, scratch);
    BoxColumns(image, radius, divide, scratch, sums);
  }
}

void Blur::Shrink(const Image& image, int factor, Image& out) {
  Shrink(image.rgba.data(), image.width * 4, image.width, image.height, factor, out);
}

void Blur::Shrink(const uint8_t* pixels, int pitch, int width, int height, int factor, Image& out) {
  const struct { int width, height; } image{std::max(width, 0), std::max(height, 0)};
  factor = std::max(factor, 1);
  out.width = (image.width + factor - 1) / factor;
  out.height = (image.height + factor - 1) / factor;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  if (factor == 1) {
    for (int y = 0; y < image.height; ++y)
      std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rowBytes,
                  pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch), rowBytes);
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
      const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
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

void Blur::Stretch(const Image& small, int width, int height, Image& out) {
  out.width = std::max(width, 0);
  out.height = std::max(height, 0);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  Stretch(small, out.width, out.height, out.rgba.data(), out.width * 4);
}

void Blur::Stretch(const Image& small, int width, int height, uint8_t* pixels, int pitch) {
  struct Size {
    int width, height;
  } out{width, height};
  if (small.width <= 0 || small.height <= 0 || out.width <= 0 || out.height <= 0) return;
  // Sample centres line up (pixel x of the output is at (x + 0.5) * ratio - 0.5 of the input),
  // edges clamped.
  struct Tap {
    int first, second;
    uint32_t weight;  // of the second, 0..kWeightOne
  };
  auto taps = [](int count, int from) {
    std::vector<Tap> out(static_cast<size_t>(count));
    const float ratio = static_cast<float>(from) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      float at = std::clamp((static_cast<float>(i) + 0.5f) * ratio - 0.5f, 0.0f,
                            static_cast<float>(from - 1));
      int first = static_cast<int>(at);
      out[static_cast<size_t>(i)] = {
          first, std::min(first + 1, from - 1),
          static_cast<uint32_t>(std::lround((at - static_cast<float>(first)) * kWeightOne))};
    }
    return out;
  };
  const std::vector<Tap> columns = taps(out.width, small.width);
  const std::vector<Tap> rows = taps(out.height, small.height);
  const size_t rowValues = static_cast<size_t>(out.width) * 4;
  // Input rows stretched sideways, kept as value x 16 in 16 bits, the two that the current output
  // row mixes. The mix down works in 16-bit lanes with weights of 1/16 (exact for the shrink's
  // factors of up to 8), so the compiler can run it eight or sixteen values at a time.
  std::vector<uint16_t> upper(rowValues), lower(rowValues);
  int upperRow = -1, lowerRow = -1;
  auto stretchRow = [&](int y, std::vector<uint16_t>& into) {
    const uint8_t* in = small.rgba.data() + static_cast<size_t>(y) * small.width * 4;
    uint16_t* q = into.data();
    for (const Tap& t : columns) {
      const uint8_t* a = in + static_cast<size_t>(t.first) * 4;
      const uint8_t* b = in + static_cast<size_t>(t.second) * 4;
      for (int c = 0; c < 4; ++c)
        *q++ = static_cast<uint16_t>((a[c] * (kWeightOne - t.weight) + b[c] * t.weight + 8) >> 4);
    }
  };
  for (int y = 0; y < out.height; ++y) {
    const Tap& t = rows[static_cast<size_t>(y)];
    if (upperRow != t.first) {
      if (lowerRow == t.first) {
        upper.swap(lower);
        std::swap(upperRow, lowerRow);
      } else {
        stretchRow(t.first, upper);
        upperRow = t.first;
      }
    }
    if (lowerRow != t.second) {
      stretchRow(t.second, lower);
      lowerRow = t.second;
    }
    uint8_t* dst = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    const uint16_t wb = static_cast<uint16_t>((t.weight + 8) >> 4);
    const uint16_t wa = static_cast<uint16_t>(16 - wb);
    const uint16_t* a = upper.data();
    const uint16_t* b = lower.data();
    for (size_t i = 0; i < rowValues; ++i)
      dst[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * wa + b[i] * wb + 128) >> 8);
  }
}

int Blur::FactorFor(int radius) {
  if (radius <= 0) return 1;
  return std::clamp(radius / kPixelsPerFactor, kMinFactor, kMaxFactor);
}

}  // namespace platform
