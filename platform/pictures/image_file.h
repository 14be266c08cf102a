#pragma once
// Pictures from files (PNG or JPEG, told by their signature) into RGBA pixels, and back to PNG.
#include <memory>
#include <string>

#include "platform/pictures/picture_header.h"
#include "platform/pictures/texture.h"

namespace platform {

class ImageFile {
 public:
  // Throws IOError naming the file and what went wrong; a file that does not start with the PNG
  // or JPEG signature never reaches a decoder.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // The size the file's header declares, read without decoding; throws IOError as Load does for
  // a file that is not a PNG or JPEG picture within the limits.
  static PictureHeader::Size ReadSize(const std::string& path);
  // Decodes pictures held in memory (a download); `label` names them in errors.
  static std::shared_ptr<Texture> Decode(const void* data, size_t size, const std::string& label);
  // Writes a PNG; throws IOError.
  static void SavePng(const Texture& texture, const std::string& path);
};

}  // namespace platform
