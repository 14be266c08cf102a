#pragma once
// The bytes that the ZIP structure check reads: a file, a window of another source (a stored
// entry), or the inflated data of a deflated entry. Every read names its offset, so the check
// reads what it needs and never holds an archive in memory. Internal to the check
// (zip_check.cpp).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/zip_check_failure.h"

namespace platform {

class ZipSource {
 public:
  // What one check may inflate in all, shared by every source of that check, so that repeated
  // passes over nested deflated entries stay bounded however the archive is built.
  struct Budget {
    uint64_t inflateBytesLeft = 0;
  };

  virtual ~ZipSource() = default;

  uint64_t Size() const { return _size; }
  // Reads exactly `count` bytes at `offset` (which the caller keeps inside Size()). Throws
  // ZipCheckFailure when the bytes cannot be had.
  virtual void Read(uint64_t offset, size_t count, char* out) = 0;

  // The file at `path`, read with pread.
  static std::unique_ptr<ZipSource> File(const std::string& path);
  // `size` bytes of `parent` from `offset`; the parent outlives it.
  static std::unique_ptr<ZipSource> Window(ZipSource& parent, uint64_t offset, uint64_t size);
  // The raw deflate stream of `parent` inflated to `size` bytes as it is read, keeping the end
  // of it: the check reads an archive's end record and central directory first, then its
  // local headers forward, which takes two passes. A read that would take a third inflates it
  // once more into an unnamed scratch file in `scratchFolder` that goes with the source, or,
  // where none can be written (a full disk), again from the start for each read before the last
  // one, within the same budget.
  static std::unique_ptr<ZipSource> Inflate(ZipSource& parent, uint64_t size, Budget& budget,
                                            const std::string& scratchFolder);

 protected:
  explicit ZipSource(uint64_t size) : _size(size) {}

 private:
  uint64_t _size;
};

}  // namespace platform
