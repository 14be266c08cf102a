#pragma once
// Path rules of the platform: joining and plain existence tests.
#include <string>

namespace platform {

class Paths {
 public:
  // Joins a folder and a name with one '/'; an absolute `name` replaces the folder.
  static std::string Combine(const std::string& folder, const std::string& name);
  static bool FileExists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
};

}  // namespace platform
