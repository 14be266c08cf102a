#pragma once
// The running run's folders (Folders of RunContext::Running()), for code that has no object to
// reach its run through. Without a running runtime both are empty, and setting them is a logic
// error: a path set then would belong to no run.
#include <string>

namespace platform {

class AppFolders {
 public:
  static const std::string& PersistentDataPath();
  static const std::string& AssetsPath();
  // The packaged assets as an address the HTTP client reads ("file:///.../assets").
  static std::string AssetsUrl();
  // Creates the data folder when missing; throws the platform's file errors.
  static void Set(const std::string& persistentDataPath, const std::string& assetsPath);
  // $XDG_DATA_HOME/tessary, else ~/.local/share/tessary.
  static std::string DefaultDataPath();
};

}  // namespace platform
