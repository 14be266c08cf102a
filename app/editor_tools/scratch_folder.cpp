/*
 * Ties a temporary folder to an object's lifetime: the constructor makes it and the destructor
 * deletes it.
 */
#include "app/editor_tools/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/core/errors.h"

namespace EditorScripts::AddonPageScripts {

ScratchFolder::ScratchFolder() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place, so pattern then
  // holds the real path.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessary-tools-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    platform::ThrowFileError(errno, "Could not create a scratch folder", pattern);
  }
  _path = pattern;
}

ScratchFolder::~ScratchFolder() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace EditorScripts::AddonPageScripts
