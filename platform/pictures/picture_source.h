#pragma once
// A picture's bytes, from a file or from memory: the signature and header checks read them at
// any offset, then one decoder reads them from the start. The reads never throw, so a decoder's
// C callbacks can call them between its setjmp and its longjmp.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class PictureSource {
 public:
  // Opens `path` for reading; throws IOError naming it.
  explicit PictureSource(const std::string& path);
  // Bytes held by the caller for the source's lifetime; `label` names them in errors.
  PictureSource(const void* data, size_t size, std::string label);
  ~PictureSource();
  PictureSource(const PictureSource&) = delete;
  PictureSource& operator=(const PictureSource&) = delete;

  // The file's path or the caller's label.
  const std::string& Label() const { return label_; }
  // Reads exactly `size` bytes at `at` and leaves the position after them; false when the
  // source ends first or cannot be read.
  bool ReadAt(uint64_t at, void* out, size_t size) noexcept;
  // Reads up to `size` bytes from the position; fewer only at the end or on a read error.
  size_t Read(void* out, size_t size) noexcept;
  // Back to the start, for the decoder after the checks.
  void Rewind() noexcept;
  // The errno of a failed file read (0: none), for the decoder's message.
  int ReadError() const { return readError_; }

 private:
  std::string label_;
  FILE* file_ = nullptr;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t position_ = 0;
  int readError_ = 0;
};

}  // namespace platform
