#include "platform/pictures/picture_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/errors.h"

namespace platform {

PictureSource::PictureSource(const std::string& path) : label_(path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) throw IOError("cannot read picture '" + path + "': " + std::strerror(errno));
}

PictureSource::PictureSource(const void* data, size_t size, std::string label)
    : label_(std::move(label)), data_(static_cast<const uint8_t*>(data)), size_(size) {}

PictureSource::~PictureSource() {
  if (file_) std::fclose(file_);
}

bool PictureSource::ReadAt(uint64_t at, void* out, size_t size) noexcept {
  if (file_) {
    if (at > static_cast<uint64_t>(INT64_MAX) || fseeko(file_, static_cast<off_t>(at), SEEK_SET))
      return false;
  } else {
    if (at > size_) return false;
    position_ = static_cast<size_t>(at);
  }
  return Read(out, size) == size;
}

size_t PictureSource::Read(void* out, size_t size) noexcept {
  if (file_) {
    size_t got = std::fread(out, 1, size, file_);
    if (got < size && std::ferror(file_)) readError_ = errno;
    return got;
  }
  size_t got = std::min(size, size_ - position_);
  if (got) std::memcpy(out, data_ + position_, got);
  position_ += got;
  return got;
}

void PictureSource::Rewind() noexcept {
  if (file_)
    std::rewind(file_);
  else
    position_ = 0;
}

}  // namespace platform
