#pragma once
// Writing ZIP archives: the files of one folder as stored (uncompressed) entries at the root.
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

class ZipWriter {
 public:
  // Entries written so far and in all; called as the archive is written, last with done == total.
  using Progress = std::function<void(size_t done, size_t total)>;

  // Writes the files directly inside `folder` (subfolders are left out) into a new archive at
  // `archivePath`, each stored under its own file name, in name order. Fails when the archive
  // exists; a failed write leaves no archive behind. An empty folder gives an empty archive.
  // Every entry has the same fixed time, so the same files give the same bytes.
  static void WriteFolder(const std::string& folder, const std::string& archivePath,
                          const Progress& progress = {});
};

}  // namespace platform
