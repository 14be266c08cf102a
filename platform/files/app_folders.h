#pragma once
// The app's two folders: the persistent data folder (read-write, survives updates) and the
// packaged assets (read-only, installed with the app).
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
