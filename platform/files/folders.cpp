/*
 * Records a run's two folder paths once the data folder exists; the assets path is stored
 * unchecked.
 */
#include "platform/files/folders.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/core/errors.h"
#include "platform/files/paths.h"

namespace platform {

namespace {
void MakeDirectories(const std::string& path) {
  // Parents come first: "/a/b" makes "/a", then "/a/b".
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string prefix = path.substr(0, pos);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
      ThrowFileError(errno, "cannot create folder", prefix);
  }
  // EEXIST also covers a plain file, so the end result is tested.
  if (!Paths::DirectoryExists(path)) ThrowFileError(ENOTDIR, "not a folder", path);
}
}  // namespace

void Folders::Set(const std::string& persistentDataPath, const std::string& assetsPath) {
  // Runs first, so a throw leaves both stored paths unchanged.
  MakeDirectories(persistentDataPath);
  _data = persistentDataPath;
  _assets = assetsPath;
}

}  // namespace platform
