#include "platform/pictures/image_file.h"

#include <cstring>

#include "platform/core/errors.h"
#include "platform/pictures/jpeg_codec.h"
#include "platform/pictures/picture_header.h"
#include "platform/pictures/picture_source.h"
#include "platform/pictures/png_codec.h"

namespace platform {

namespace {

// True for a PNG, false for a JPEG, told by the signature; anything else is an IOError.
bool IsPng(PictureSource& source) {
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
  unsigned char head[sizeof kPng] = {};
  const size_t got = source.Read(head, sizeof head);
  const bool png = got >= sizeof kPng && std::memcmp(head, kPng, sizeof kPng) == 0;
  const bool jpeg = got >= sizeof kJpeg && std::memcmp(head, kJpeg, sizeof kJpeg) == 0;
  if (!png && !jpeg)
    throw IOError("cannot read picture '" + source.Label() + "': not a PNG or JPEG file");
  return png;
}

// The decoder for the picture's signature: PNG or JPEG only, so no other parser of outside input
// (SVG, GIF, TGA, ...) ever sees a file. Each decode has its own decoder state, so pictures
// decode on any number of threads at once.
std::shared_ptr<Texture> DecodeChecked(PictureSource& source) {
  const bool png = IsPng(source);
  PictureHeader::Check(source, png);
  auto texture = std::make_shared<Texture>();
  texture->source = source.Label();
  if (png)
    PngCodec::Decode(source, *texture);
  else
    JpegCodec::Decode(source, *texture);
  return texture;
}

}  // namespace

std::shared_ptr<Texture> ImageFile::Load(const std::string& path) {
  PictureSource source(path);
  return DecodeChecked(source);
}

PictureHeader::Size ImageFile::ReadSize(const std::string& path) {
  PictureSource source(path);
  return PictureHeader::Check(source, IsPng(source));
}

std::shared_ptr<Texture> ImageFile::Decode(const void* data, size_t size,
                                           const std::string& label) {
  PictureSource source(data, size, label);
  return DecodeChecked(source);
}

void ImageFile::SavePng(const Texture& texture, const std::string& path) {
  PngCodec::Write(texture, path);
}

}  // namespace platform
