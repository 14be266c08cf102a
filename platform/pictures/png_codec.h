#pragma once
// PNG through libpng: every colour type and depth (palette, grey, grey with alpha, RGB, RGBA; 1 to
// 16 bits; tRNS; interlaced) into 8-bit RGBA, and 8-bit RGBA back into a PNG file.
#include <string>

namespace platform {

class PictureSource;
struct Texture;

class PngCodec {
 public:
  // Decodes `source`, whose signature and declared size are already checked, into `out`'s size
  // and pixels. Throws IOError naming the source and what failed.
  static void Decode(PictureSource& source, Texture& out);
  // Writes `texture` (pixels for its whole size) as an RGBA PNG; a file left half written is
  // removed. Throws IOError naming `path`.
  static void Write(const Texture& texture, const std::string& path);
};

}  // namespace platform
