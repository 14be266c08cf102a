#include "platform/files/zip_probe.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/core/errors.h"
#include "platform/files/zip_check.h"

namespace platform {

void ZipProbe::RequireReadableArchive(const std::string& path) {
  // A file that cannot be read is a file error of its own kind, not a bad archive.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) ThrowFileError(errno, "Could not read archive", path);
  // The same structure check the app makes before it hands a download on, so the tools refuse
  // exactly what the app would.
  std::string failure = ZipCheck::FailureText(path);
  if (!failure.empty()) throw IOError("'" + path + "' is not a readable ZIP archive: " + failure);
}

}  // namespace platform
