/*
 * Wraps one libzip handle from exclusive creation to close and turns libzip's error codes into
 * exceptions. Adding entries only queues them: libzip reads the source files and writes the
 * archive during Close, so those files must stay in place until then. A failure after creation
 * discards the handle and nulls it, which ends the object's use.
 */
#include "platform/files/zip_output.h"

#include <zip.h>

#include <cerrno>
#include <new>

#include "platform/core/errors.h"

namespace platform {

namespace {

// An errno kept by libzip comes first, so an open that failed with EACCES is thrown as EACCES. An
// archive that already exists carries no errno and is given EEXIST.
[[noreturn]] void ThrowZipError(zip_error_t* error, const std::string& what,
                                const std::string& path) {
  int system = zip_error_code_system(error);
  if (zip_error_system_type(error) == ZIP_ET_SYS && system != 0) ThrowFileError(system, what, path);
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_EXISTS:
      ThrowFileError(EEXIST, what, path);
    case ZIP_ER_MEMORY:
      throw std::bad_alloc();
    default:
      throw IOError(what + " '" + path + "': " + zip_error_strerror(error));
  }
}

// Throws the error and frees it on the way out.
[[noreturn]] void ThrowAndFree(zip_error_t* error, const std::string& what,
                               const std::string& path) {
  try {
    ThrowZipError(error, what, path);
  } catch (...) {
    zip_error_fini(error);
    throw;
  }
}

}  // namespace

ZipOutput::ZipOutput(const std::string& archivePath) : _path(archivePath) {
  int openError = 0;
  _archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &openError);
  if (!_archive) {
    zip_error_t error;
    // For a system-type code this picks up the current errno, so nothing that may change errno
    // belongs between zip_open and here.
    zip_error_init_with_code(&error, openError);
    ThrowAndFree(&error, "Could not create archive", archivePath);
  }
}

ZipOutput::~ZipOutput() {
  if (_archive) zip_discard(_archive);
}

void ZipOutput::Fail(zip_error* error, const std::string& what, const std::string& path) {
  // Copy the error out first: discarding the archive frees the one it holds.
  zip_error_t copy;
  zip_error_init(&copy);
  zip_error_set(&copy, zip_error_code_zip(error), zip_error_code_system(error));
  zip_discard(_archive);
  // The destructor skips a null handle; otherwise it would discard the same archive again during
  // unwinding.
  _archive = nullptr;
  ThrowAndFree(&copy, what, path);
}

uint64_t ZipOutput::AddFile(const std::string& name, const std::string& file) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_file_create(file.c_str(), 0, 0, &error);  // 0: to the end
  if (!source) Fail(&error, "Could not read file", file);
  zip_error_fini(&error);
  // No overwrite flag is given, so a name already in the archive makes the add fail.
  zip_int64_t index = zip_file_add(_archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // libzip takes over the source only when the add succeeds.
    zip_source_free(source);
    Fail(zip_get_error(_archive), "Could not add to archive", file);
  }
  return static_cast<uint64_t>(index);
}

void ZipOutput::SetStored(uint64_t index, const std::string& file) {
  if (zip_set_file_compression(_archive, index, ZIP_CM_STORE, 0) != 0)
    Fail(zip_get_error(_archive), "Could not add to archive", file);
}

void ZipOutput::SetTime(uint64_t index, time_t time, const std::string& file) {
  if (zip_file_set_mtime(_archive, index, time, 0) != 0)
    Fail(zip_get_error(_archive), "Could not add to archive", file);
}

void ZipOutput::Close(const std::exception_ptr& pending) {
  // The archive is written here, to a temporary file that is renamed into place at the end.
  if (zip_close(_archive) == 0) {
    _archive = nullptr;
    return;
  }
  // A failed zip_close leaves the handle open, so both ways out from here have to discard it.
  if (pending) {
    zip_discard(_archive);
    _archive = nullptr;
    std::rethrow_exception(pending);
  }
  Fail(zip_get_error(_archive), "Could not write archive", _path);
}

}  // namespace platform
