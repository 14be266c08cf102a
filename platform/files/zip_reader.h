#pragma once
// Reading the entries of a ZIP archive with libzip, for unpacking: each entry as its central
// directory describes it (name, size, whether it is a folder, a symbolic link or encrypted),
// and bounded reads of one entry into memory or into a new file. It never interprets names:
// what a name may be is the caller's rule. Main thread or any one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/errors.h"

struct zip;

namespace platform {

// What is wrong with the archive's own bytes (not a ZIP archive, an entry that cannot be read
// whole or holds another size than it states, one past a limit), apart from a failing file
// system, which throws the file errors of the IOError family.
class ZipContentError : public IOError {
 public:
  using IOError::IOError;
  const char* TypeName() const override { return "ZipContentError"; }
};

class ZipReader {
 public:
  struct Entry {
    uint64_t index = 0;
    std::string name;          // as stored (libzip's guess turns a CP437 name into UTF-8)
    uint64_t size = 0;         // uncompressed, as the central directory says
    bool isDirectory = false;  // the name ends with '/'
    bool isLink = false;       // made on a Unix system with the mode of a symbolic link
    bool isEncrypted = false;
  };

  // Opens the archive read-only. Throws ZipContentError naming `path` when it is not a readable
  // ZIP archive, the file error of the family when it cannot be opened.
  explicit ZipReader(const std::string& path);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::string& Path() const { return _path; }
  const std::vector<Entry>& Entries() const { return _entries; }

  // The entry's bytes. More than `maxBytes`, or more or fewer than its stated size, is a
  // ZipContentError naming the entry; nothing past the limit is read.
  std::string Read(uint64_t index, uint64_t maxBytes);
  // Writes the entry to a new file at `file` (never over an existing one), under the same rules;
  // a failed write leaves no file behind.
  void Extract(uint64_t index, const std::string& file, uint64_t maxBytes);

 private:
  // Streams the entry to `sink` in blocks; the bytes read in all.
  template <class Sink>
  uint64_t Stream(uint64_t index, uint64_t maxBytes, Sink&& sink);
  std::string Describe(uint64_t index) const;

  std::string _path;
  zip* _archive = nullptr;
  std::vector<Entry> _entries;
};

}  // namespace platform
