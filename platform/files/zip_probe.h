#pragma once
// Whether a file is a ZIP archive whose structure holds (ZipCheck), as an error to throw.
#include <string>

namespace platform {

class ZipProbe {
 public:
  // Throws an IOError naming `path` when it is not a readable ZIP archive (no end record, a
  // central directory that disagrees with its entries, not a file at all); the file error of
  // the family when it cannot be opened.
  static void RequireReadableArchive(const std::string& path);
};

}  // namespace platform
