#pragma once
// The size a PNG or JPEG declares in its header, read before a decoder sees the file: the
// decoder allocates the whole picture from the declared size before it decodes a row, so a file
// of a few bytes could ask for gigabytes.
#include <cstdint>
#include <string>

namespace platform {

class PictureSource;

class PictureHeader {
 public:
  // Limits of a picture we decode (docs/rendering.md): a side of at most kMaxSide pixels and at
  // most kMaxPixels in all, 64 MiB of RGBA.
  static constexpr uint32_t kMaxSide = 8192;
  static constexpr uint64_t kMaxPixels = uint64_t{16} << 20;

  struct Size {
    uint32_t width = 0;
    uint32_t height = 0;
  };

  // Reads the width and height from the PNG IHDR chunk or the JPEG frame header (SOFn) of
  // `source`, whose signature is already known, and leaves it at its start. Throws IOError naming
  // the source for a header that is cut off or missing, a size of zero, or one over the limits.
  static Size Check(PictureSource& source, bool png);
};

}  // namespace platform
