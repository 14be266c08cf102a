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
#include "platform/files/zip_output.h"

namespace platform {

namespace {

// An archive without entries is only its end-of-central-directory record; libzip writes no
// file at all for one.
constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};
// 1980-01-02 00:00 UTC, as the tree writer's entries: a file's time in the folder is when it was
// copied there, so a fixed one loses nothing and the same files always give the same archive
// (the app's built add-ons are named by their SHA-256 in its records).
constexpr time_t kEntryTime = 315619200;
// Progress below one entry's share is not worth a call.
constexpr double kProgressPrecision = 0.001;

void WriteEmptyArchive(const std::string& archivePath) {
  // O_EXCL keeps the rule ZipOutput follows: an existing file is an error and is left untouched.
  int fd = ::open(archivePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) ThrowFileError(errno, "Could not create archive", archivePath);
  ssize_t written = ::write(fd, kEmptyArchive, sizeof kEmptyArchive);
  // errno is saved before close can change it. A short write, say 10 of the 22 bytes, sets no
  // errno and is reported as a full disk.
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
  // The last count passed on; starting at 0 means that a count of 0 is not reported.
  size_t reported = 0;
  std::exception_ptr failure;
};

void OnProgress(zip_t*, double fraction, void* data) {
  auto* state = static_cast<ProgressState*>(data);
  if (state->failure) return;
  // The small addition makes up for rounding: 0.29 * 100 comes out just below 29 and would
  // otherwise be floored to 28.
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

// A nonzero result makes libzip abandon the write, so zip_close fails and Close rethrows the
// stored exception.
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

  ZipOutput archive(archivePath);
  for (const auto& file : files) {
    uint64_t index = archive.AddFile(FileOps::FileName(file), file);
    archive.SetStored(index, file);
    archive.SetTime(index, kEntryTime, file);
  }

  ProgressState state;
  state.progress = &progress;
  state.total = files.size();
  if (progress) {
    zip_register_progress_callback_with_state(archive.Handle(), kProgressPrecision, OnProgress,
                                              nullptr, &state);
    zip_register_cancel_callback_with_state(archive.Handle(), OnCancel, nullptr, &state);
  }
  archive.Close(state.failure);
  if (state.failure) std::rethrow_exception(state.failure);
  if (progress && state.reported != state.total) progress(state.total, state.total);
}

}  // namespace platform
