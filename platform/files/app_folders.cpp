#include "platform/files/app_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/files/paths.h"

namespace platform {

namespace {
std::string g_data;
std::string g_assets;

void MakeDirectories(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string prefix = path.substr(0, pos);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
      ThrowFileError(errno, "cannot create folder", prefix);
  }
  if (!Paths::DirectoryExists(path)) ThrowFileError(ENOTDIR, "not a folder", path);
}
}  // namespace

const std::string& AppFolders::PersistentDataPath() { return g_data; }
const std::string& AppFolders::AssetsPath() { return g_assets; }

std::string AppFolders::AssetsUrl() { return "file://" + g_assets; }

void AppFolders::Set(const std::string& persistentDataPath, const std::string& assetsPath) {
  MakeDirectories(persistentDataPath);
  g_data = persistentDataPath;
  g_assets = assetsPath;
}

std::string AppFolders::DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return Paths::Combine(xdg, "tessary");
  const char* home = std::getenv("HOME");
  return Paths::Combine(Paths::Combine(home ? home : ".", ".local/share"), "tessary");
}

}  // namespace platform
