#pragma once
// JPEG through libjpeg (libjpeg-turbo): colour (YCbCr, RGB) and greyscale pictures into RGBA.
// CMYK and YCCK pictures are refused.
namespace platform {

class PictureSource;
struct Texture;

class JpegCodec {
 public:
  // Decodes `source`, whose signature and declared size are already checked, into `out`'s size
  // and pixels. Throws IOError naming the source and what failed.
  static void Decode(PictureSource& source, Texture& out);
};

}  // namespace platform
