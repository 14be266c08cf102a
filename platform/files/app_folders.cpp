/*
 * Forwards static calls to the Folders of the current run, looked up anew on each call. Reads
 * without a run fall back on an empty Folders, while Set throws; DefaultDataPath uses only the
 * environment.
 */
#include "platform/files/app_folders.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/core/run_context.h"
#include "platform/files/folders.h"
#include "platform/files/paths.h"

namespace platform {

namespace {
const Folders& Running() {
  // Static because callers receive references into it, which must stay valid after the call.
  static const Folders idle;
  RunContext* context = RunContext::Running();
  return context && context->folders ? *context->folders : idle;
}
}  // namespace

const std::string& AppFolders::PersistentDataPath() {
  return Running().PersistentDataPath();
}
const std::string& AppFolders::AssetsPath() {
  return Running().AssetsPath();
}
std::string AppFolders::AssetsUrl() {
  return Running().AssetsUrl();
}

void AppFolders::Set(const std::string& persistentDataPath, const std::string& assetsPath) {
  RunContext* context = RunContext::Running();
  if (!context || !context->folders)
    throw std::logic_error("AppFolders::Set needs a running runtime to hold the folders");
  context->folders->Set(persistentDataPath, assetsPath);
}

std::string AppFolders::DefaultDataPath() {
  // An empty XDG_DATA_HOME counts as unset; with HOME missing too, the path starts at the working
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return Paths::Combine(xdg, "tessary");
  const char* home = std::getenv("HOME");
  return Paths::Combine(Paths::Combine(home ? home : ".", ".local/share"), "tessary");
}

}  // namespace platform
