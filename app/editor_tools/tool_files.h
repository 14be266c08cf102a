#pragma once
// Whole files for the content tools: a new file that must not be there yet, a file replaced in
// one step (written beside itself under a temporary name, then renamed over it, so an
// interrupted tool leaves either the old bytes or the new ones), and a file's SHA-256. Failures
// throw the platform's file errors naming the file.
#include <cstdint>
#include <string>
#include <string_view>

namespace EditorScripts::AddonPageScripts {

class ToolFiles {
 public:
  // Creates `path` with `bytes`; an existing file or folder there is an IOError, left as it is.
  static void WriteNew(const std::string& path, std::string_view bytes);
  // Writes `bytes` to `path`, replacing an earlier file whole.
  static void Replace(const std::string& path, std::string_view bytes);

  struct Digest {
    uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
  };
  // The file's length and SHA-256, read once.
  static Digest DigestOf(const std::string& path);
};

}  // namespace EditorScripts::AddonPageScripts
