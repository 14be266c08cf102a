#pragma once
// Path rules of the platform: joining, the names that may be joined to a folder, and plain
// existence tests.
#include <string>
#include <string_view>

namespace platform {

class Paths {
 public:
  // Joins a folder and a name with one '/'; an absolute `name` replaces the folder.
  static std::string Combine(const std::string& folder, const std::string& name);

  // Longest name of one folder entry, in bytes.
  static constexpr size_t kMaxFileNameBytes = 255;
  // True for one plain file name: not empty, no '/', not "." or "..", no NUL, at most
  // kMaxFileNameBytes. Such a name joined to a folder stays directly inside it.
  static bool IsPlainFileName(std::string_view name);
  // Throws ArgumentError naming `what` and the value unless IsPlainFileName(name). Every name
  // that comes from a scene, a document or a user goes through this before it meets a folder.
  static void CheckPlainFileName(std::string_view name, std::string_view what);
  // True for a relative path below a folder whose every part between '/' is a plain file name.
  static bool IsRelativePath(std::string_view path);
  // The same for a relative path below a folder ("images/logo.png"): every part between '/'
  // is a plain file name, so the path can neither be absolute nor climb out.
  static void CheckRelativePath(std::string_view path, std::string_view what);
  static bool FileExists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
};

}  // namespace platform
