#pragma once
// The size a PNG or JPEG declares in its header, read before a decoder sees the file: SDL_image
// allocates the whole surface from the declared size before it decodes a row, so a file of a
// few bytes can ask for gigabytes.
#include <cstdint>
#include <string>

struct SDL_RWops;

namespace platform {

class PictureHeader {
 public:
  // Limits of a picture we decode (docs/rendering.md): a side of at most kMaxSide pixels and at
  // most kMaxPixels in all, 64 MiB of RGBA.
  static constexpr uint32_t kMaxSide = 8192;
  static constexpr uint64_t kMaxPixels = uint64_t{16} << 20;

  // Reads the width and height from the PNG IHDR chunk or the JPEG frame header (SOFn) of `rw`,
  // whose signature is already known, and leaves `rw` at its start. Throws IOError naming
  // `label` for a header that is cut off or missing, a size of zero, or one over the limits.
  static void Check(SDL_RWops* rw, bool png, const std::string& label);
};

}  // namespace platform
