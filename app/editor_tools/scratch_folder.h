#pragma once
// A fresh private folder under the system's temporary folder ($TMPDIR, else /tmp) for the
// copies a check works on, removed with everything in it when the object goes.
#include <string>

namespace EditorScripts::AddonPageScripts {

class ScratchFolder {
 public:
  // Throws the platform's file error when no folder can be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return _path; }
  // A path inside the folder.
  std::string File(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

}  // namespace EditorScripts::AddonPageScripts
