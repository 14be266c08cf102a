#pragma once
// The file end of a download: a temporary file beside the destination that takes the body in
// large writes and is renamed over the destination only when the transfer has succeeded, so a
// failed or aborted download never leaves a partial file or harms an earlier copy.
//
// The temporary name is ".NAME.part-XXXXXXXX" (eight lower-case hexadecimal digits). A process
// killed during a transfer leaves its file behind; the next transfer to the same destination
// removes those, and the host removes every one in the data folder at start. A file still being
// written is never removed: this process knows its own, and each holds an flock that tells
// other processes.
#include <cstddef>
#include <exception>
#include <memory>
#include <string>

namespace platform {

class DownloadFile {
 public:
  // Bytes collected before one write() to the file. 256 KiB took the least CPU and wall time in
  // a sweep of 16 KiB to 1 MiB over http and https (docs/benchmarks.md, "Downloads"): smaller
  // pieces cost more calls, 1 MiB ones more in the kernel's copy into the page cache.
  static constexpr size_t kWriteBufferBytes = size_t{256} << 10;

  // Removes the stale temporary files of every destination directly inside `folder` (only names
  // of the form above, regular files, not in use). Best effort: a failure is skipped, never
  // thrown. Returns how many were removed.
  static int RemoveStaleTemporaryFiles(const std::string& folder);

  // Removes the destination's stale temporary files, then creates its own. Throws
  // DirectoryNotFoundError, AccessDeniedError, DiskFullError, PathTooLongError or IOError (see
  // ThrowFileError).
  explicit DownloadFile(const std::string& destination);
  // Removes the temporary file unless it was committed.
  ~DownloadFile();
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  // Appends to the file. False once writing has failed; Error() then holds the platform error.
  bool Write(const char* data, size_t size);
  // Writes what is buffered, so the temporary file holds the whole body so far (for a check
  // that reads it by its path). False on failure, as Write().
  bool Flush();
  // Writes what is buffered, closes and renames over the destination. False on failure (the
  // temporary file is then removed and Error() is set).
  bool Commit();
  // Closes and removes the temporary file; the destination stays as it was.
  void Discard();

  std::exception_ptr Error() const { return _error; }
  const std::string& TemporaryPath() const { return _tempPath; }
  const std::string& Destination() const { return _destination; }

 private:
  bool WriteAll(const char* data, size_t size);
  bool Fail(int errorNumber, const std::string& what);
  void CloseAndRemove();
  // Drops a temporary path from this process's set of files being written.
  static void Forget(const std::string& temporaryPath);

  std::string _destination;
  std::string _tempPath;
  int _fd = -1;
  std::unique_ptr<char[]> _buffer;
  size_t _buffered = 0;
  std::exception_ptr _error;
};

}  // namespace platform
