#include "platform/pictures/picture_header.h"

#include <cstring>

#include "platform/core/errors.h"
#include "platform/pictures/picture_source.h"

namespace platform {

namespace {

[[noreturn]] void Refuse(const std::string& label, const std::string& why) {
  throw IOError("cannot read picture '" + label + "': " + why);
}

uint32_t Be16(const unsigned char* p) {
  return uint32_t{p[0]} << 8 | p[1];
}
uint32_t Be32(const unsigned char* p) {
  return Be16(p) << 16 | Be16(p + 2);
}

// Signature, then the IHDR chunk, which must come first: length 13, "IHDR", width, height.
void PngSize(PictureSource& source, const std::string& label, uint32_t& width, uint32_t& height) {
  unsigned char head[24];
  if (!source.ReadAt(0, head, sizeof head)) Refuse(label, "the PNG header is cut off");
  if (Be32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0)
    Refuse(label, "the PNG file does not start with its IHDR header");
  width = Be32(head + 16);
  height = Be32(head + 20);
}

// Walks the marker segments up to the first frame header (SOF0..SOF15 less DHT, JPG and DAC),
// which holds precision, height and width. Scan data before it is a file without a frame.
void JpegSize(PictureSource& source, const std::string& label, uint32_t& width, uint32_t& height) {
  uint64_t at = 2;  // after FF D8
  for (;;) {
    unsigned char marker[2];
    if (!source.ReadAt(at, marker, 2)) Refuse(label, "the JPEG file ends before its frame header");
    if (marker[0] != 0xFF) Refuse(label, "the JPEG file has no marker where one belongs");
    const unsigned char code = marker[1];
    if (code == 0xFF) {  // fill byte before a marker
      at += 1;
      continue;
    }
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {  // markers without a segment
      at += 2;
      continue;
    }
    if (code == 0xD9 || code == 0xDA) Refuse(label, "the JPEG file has no frame header");
    unsigned char segment[7];
    const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (!source.ReadAt(at + 2, segment, frame ? 7 : 2))
      Refuse(label, "the JPEG file ends before its frame header");
    const uint32_t length = Be16(segment);
    if (length < (frame ? 8u : 2u))
      Refuse(label, "the JPEG file has a segment shorter than its header");
    if (frame) {
      height = Be16(segment + 3);
      width = Be16(segment + 5);
      return;
    }
    at += 2 + length;
  }
}

}  // namespace

PictureHeader::Size PictureHeader::Check(PictureSource& source, bool png) {
  const std::string& label = source.Label();
  uint32_t width = 0, height = 0;
  if (png)
    PngSize(source, label, width, height);
  else
    JpegSize(source, label, width, height);
  source.Rewind();
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width == 0 || height == 0) Refuse(label, "the picture declares a size of " + size);
  if (width > kMaxSide || height > kMaxSide || uint64_t{width} * height > kMaxPixels)
    Refuse(label, "the picture declares " + size + " pixels, over the limit of " +
                      std::to_string(kMaxSide) + " pixels a side and " +
                      std::to_string(kMaxPixels) + " pixels in all");
  return {width, height};
}

}  // namespace platform
