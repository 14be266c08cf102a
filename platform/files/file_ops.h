#pragma once
// File operations of the platform in the app's terms: whole-file text reads, folder listing,
// copy and move, name parts, fresh names and folders. Failures throw the IOError family,
// AccessDeniedError or ArgumentError (platform/core/errors.h); no errno leaks out.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileOps {
 public:
  // The whole file as UTF-8. A UTF-8 byte-order mark is dropped, a UTF-16 file with its mark is
  // converted, and invalid UTF-8 sequences become U+FFFD, so the result is always valid UTF-8.
  // A file of more than `maxBytes` is an IOError naming the limit, read no further.
  static std::string ReadAllText(const std::string& path, size_t maxBytes = kNoSizeLimit);
  // The whole file byte for byte, with the same limit.
  static std::string ReadAllBytes(const std::string& path, size_t maxBytes);
  static constexpr size_t kNoSizeLimit = static_cast<size_t>(-1);

  // Full paths of the files directly inside `folder` (no subfolders), sorted by name.
  static std::vector<std::string> ListFiles(const std::string& folder);

  // True when `path` itself is a symbolic link (not followed), whatever it points to.
  static bool IsSymbolicLink(const std::string& path);

  // Copies a file; fails when `destination` exists. A partial copy is removed on failure.
  static void Copy(const std::string& source, const std::string& destination);
  // Moves (renames) a file; fails when `destination` exists, also across file systems.
  static void Move(const std::string& source, const std::string& destination);

  // From the last dot of the file name, the dot included; "" when there is none or the name
  // ends with it ("a/b.tar.gz" → ".gz", "a.d/b" → "").
  static std::string Extension(std::string_view path);
  // The part after the last '/'.
  static std::string FileName(std::string_view path);
  // FileName without the part from its last dot ("a.mcworld.zip" → "a.mcworld").
  static std::string FileNameWithoutExtension(std::string_view path);
  // The part before the last '/' ("a/b/c.txt" → "a/b"); "" for a bare name, "/" for an entry of
  // the root.
  static std::string DirectoryName(std::string_view path);

  // A fresh random name of eight characters, a dot and three characters ("k3b9x2qa.fz1"), drawn
  // from lower-case letters and digits.
  static std::string RandomFileName();

  // Creates the folder and any missing parents; an existing folder is fine.
  static void CreateDirectory(const std::string& path);
  // Deletes the folder with everything in it; symbolic links are removed, not followed.
  static void DeleteDirectoryRecursive(const std::string& path);

  // Lower case of ASCII, Latin-1, Greek and Cyrillic letters; other text is kept byte for byte.
  static std::string ToLower(std::string_view text);
};

}  // namespace platform
