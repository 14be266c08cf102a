#pragma once
// The two folders of one run (its context owns them): the persistent data folder (read-write,
// survives updates) and the packaged assets (read-only, installed with the app).
#include <string>

namespace platform {

class Folders {
 public:
  const std::string& PersistentDataPath() const { return _data; }
  const std::string& AssetsPath() const { return _assets; }
  // The packaged assets as an address the HTTP client reads ("file:///.../assets").
  std::string AssetsUrl() const { return "file://" + _assets; }
  // Creates the data folder when missing; throws the platform's file errors.
  void Set(const std::string& persistentDataPath, const std::string& assetsPath);

 private:
  std::string _data;
  std::string _assets;
};

}  // namespace platform
