#pragma once
// Writing a whole folder tree into a ZIP archive, as a pack folder becomes a ".mcpack".
#include <functional>
#include <string>

namespace platform {

class ZipTreeWriter {
 public:
  // Told the path of each symbolic link that is left out.
  using SkippedLink = std::function<void(const std::string& path)>;

  // Writes every regular file under `folder`, at any depth, into a new archive at
  // `archivePath` as deflated entries named by their path below `folder` ("textures/a.png"),
  // in name order, with one fixed time stamp so equal trees give equal archives. Symbolic links
  // are never followed: each one, file or folder, is skipped and told to `skipped`. Fails when
  // the archive exists; a failed write leaves no archive behind.
  static void WriteTree(const std::string& folder, const std::string& archivePath,
                        const SkippedLink& skipped = {});
};

}  // namespace platform
