#include "platform/files/zip_probe.h"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>

#include "platform/core/errors.h"

namespace platform {

namespace {

// The end-of-central-directory record that every archive ends with, even an empty one.
constexpr off_t kEndRecordBytes = 22;

}  // namespace

void ZipProbe::RequireReadableArchive(const std::string& path) {
  // libzip opens an empty file as an empty archive; a download cut to nothing is not one.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) ThrowFileError(errno, "Could not read archive", path);
  if (S_ISREG(info.st_mode) && info.st_size < kEndRecordBytes)
    throw IOError("'" + path + "' is not a readable ZIP archive: shorter than its end record");
  int openError = 0;
  // CHECKCONS compares every local header with its central entry, so a cut or patched archive
  // is caught here rather than by whoever unpacks it.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
  if (archive) {
    zip_discard(archive);
    return;
  }
  zip_error_t error;
  zip_error_init_with_code(&error, openError);
  int system = zip_error_code_system(&error);
  bool systemError = zip_error_system_type(&error) == ZIP_ET_SYS && system != 0;
  std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  if (systemError) ThrowFileError(system, "Could not read archive", path);
  throw IOError("'" + path + "' is not a readable ZIP archive: " + reason);
}

}  // namespace platform
