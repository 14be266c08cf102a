#include "platform/files/zip_writer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cmath>
#include <exception>
#include <new>
#include <vector>

#include "platform/core/errors.h"
#include "platform/files/file_ops.h"

namespace platform {

namespace {

// An archive without entries is only its end-of-central-directory record; libzip writes no
// file at all for one.
constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};
// Progress below one entry's share is not worth a call.
constexpr double kProgressPrecision = 0.001;

[[noreturn]] void ThrowZipError(zip_error_t* error, const std::string& what,
                                const std::string& path) {
  int system = zip_error_code_system(error);
  if (zip_error_system_type(error) == ZIP_ET_SYS && system != 0) {
    ThrowFileError(system, what, path);
  }
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_EXISTS:
      ThrowFileError(EEXIST, what, path);
    case ZIP_ER_MEMORY:
      throw std::bad_alloc();
    default:
      throw IOError(what + " '" + path + "': " + zip_error_strerror(error));
  }
}

void WriteEmptyArchive(const std::string& archivePath) {
  int fd = ::open(archivePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) ThrowFileError(errno, "Could not create archive", archivePath);
  ssize_t written = ::write(fd, kEmptyArchive, sizeof kEmptyArchive);
  int error = written == static_cast<ssize_t>(sizeof kEmptyArchive) ? 0
              : written < 0                                         ? errno
                                                                    : ENOSPC;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(archivePath.c_str());
    ThrowFileError(error, "Could not write archive", archivePath);
  }
}

// What the libzip callbacks share; an exception of the caller's progress callback cancels the
// write and is rethrown afterwards, since it cannot travel through C frames.
struct ProgressState {
  const ZipWriter::Progress* progress = nullptr;
  size_t total = 0;
  size_t reported = 0;
  std::exception_ptr failure;
};

void OnProgress(zip_t*, double fraction, void* data) {
  auto* state = static_cast<ProgressState*>(data);
  if (state->failure) return;
  auto done = static_cast<size_t>(std::floor(fraction * static_cast<double>(state->total) + 1e-9));
  if (done > state->total) done = state->total;
  if (done == state->reported) return;
  state->reported = done;
  try {
    (*state->progress)(done, state->total);
  } catch (...) {
    state->failure = std::current_exception();
  }
}

int OnCancel(zip_t*, void* data) {
  return static_cast<ProgressState*>(data)->failure ? 1 : 0;
}

}  // namespace

void ZipWriter::WriteFolder(const std::string& folder, const std::string& archivePath,
                            const Progress& progress) {
  std::vector<std::string> files = FileOps::ListFiles(folder);
  if (files.empty()) {
    WriteEmptyArchive(archivePath);
    if (progress) progress(0, 0);
    return;
  }

  int openError = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &openError);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    try {
      ThrowZipError(&error, "Could not create archive", archivePath);
    } catch (...) {
      zip_error_fini(&error);
      throw;
    }
  }

  auto fail = [&](zip_error_t* error, const std::string& what, const std::string& path) {
    // Copy the error out first: discarding the archive frees the one it holds.
    zip_error_t copy;
    zip_error_init(&copy);
    zip_error_set(&copy, zip_error_code_zip(error), zip_error_code_system(error));
    zip_discard(archive);
    try {
      ThrowZipError(&copy, what, path);
    } catch (...) {
      zip_error_fini(&copy);
      throw;
    }
  };

  for (const auto& file : files) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(file.c_str(), 0, 0, &error);  // 0: to the end
    if (!source) fail(&error, "Could not read file", file);
    zip_error_fini(&error);
    std::string name = FileOps::FileName(file);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      fail(zip_get_error(archive), "Could not add to archive", file);
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
      fail(zip_get_error(archive), "Could not add to archive", file);
  }

  ProgressState state;
  state.progress = &progress;
  state.total = files.size();
  if (progress) {
    zip_register_progress_callback_with_state(archive, kProgressPrecision, OnProgress, nullptr,
                                              &state);
    zip_register_cancel_callback_with_state(archive, OnCancel, nullptr, &state);
  }
  // The archive is written here, to a temporary file that is renamed into place at the end.
  if (zip_close(archive) != 0) {
    if (state.failure) {
      zip_discard(archive);
      std::rethrow_exception(state.failure);
    }
    fail(zip_get_error(archive), "Could not write archive", archivePath);
  }
  if (state.failure) std::rethrow_exception(state.failure);
  if (progress && state.reported != state.total) progress(state.total, state.total);
}

}  // namespace platform
