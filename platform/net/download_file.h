#pragma once
// The file end of a download: a temporary file beside the destination that takes the body in
// large writes and is renamed over the destination only when the transfer has succeeded, so the
// destination never holds a partial file and an earlier copy survives every failure.
//
// The temporary name is ".NAME.part-XXXXXXXX" (eight lower-case hexadecimal digits). A download
// from a server that ends short may keep its file as a partial one (Keep()), described by a
// ResumeState in ".NAME.resume"; the next download of the same address to the same destination
// opens it again and the transfer asks for the rest. Every other temporary file is removed: by
// the next transfer to the same destination, and by the host for the whole data folder at start,
// which also removes partial files not written for ResumeState::kKeepDays. A file still being
// written is never removed: this process knows its own, and each holds an flock that tells other
// processes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/resume_state.h"

namespace platform {

class Sha256;

class DownloadFile {
 public:
  // Bytes collected before one write() to the file. 256 KiB took the least CPU and wall time in
  // a sweep of 16 KiB to 1 MiB over http and https (docs/benchmarks.md, "Downloads"): smaller
  // pieces cost more calls, 1 MiB ones more in the kernel's copy into the page cache.
  static constexpr size_t kWriteBufferBytes = size_t{256} << 10;

  // Removes the stale temporary files of every destination directly inside `folder` (only names
  // of the form above, regular files, not in use), keeping the partial files that a resume state
  // describes and that were written within ResumeState::kKeepDays; removes resume states without
  // such a file. Best effort: a failure is skipped, never thrown. Returns how many files were
  // removed.
  static int RemoveStaleTemporaryFiles(const std::string& folder);

  // Opens the partial file that a resume state for `resumeUrl` describes, or else removes the
  // destination's stale temporary files (and a partial file for another address) and creates
  // its own. An empty `resumeUrl` never resumes and never keeps. Throws DirectoryNotFoundError,
  // AccessDeniedError, DiskFullError, PathTooLongError, IsDirectoryError or IOError (see
  // ThrowFileError).
  explicit DownloadFile(const std::string& destination, const std::string& resumeUrl = "");
  // Removes the temporary file unless it was committed or kept.
  ~DownloadFile();
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  // Bytes already in a reopened partial file (0 for a new one), and what the server said of
  // them. The transfer asks for the rest only while ResumeOffset() is above 0.
  uint64_t ResumeOffset() const { return _offset; }
  const std::string& ResumeValidator() const { return _resume.validator; }
  int64_t ResumeTotal() const { return _resume.total; }
  // The server sends the rest: the kept bytes count, and are hashed now when a digest is kept.
  // False when they cannot be read back (Error() is then set).
  bool AcceptResume();
  // Empties the file to take a whole body from the start, and forgets its resume state. False
  // on failure, as Write().
  bool Restart();
  // Describes the file (at its address) for a later resume, once the response is known to have
  // a strong validator and a length. Best effort: a state that cannot be written means no resume.
  void MarkResumable(const std::string& validator, int64_t total);
  // The response has no strong validator: this file is not to be kept.
  void MarkNotResumable();

  // Keeps a SHA-256 of every byte of the file from now on (call before the first Write).
  void KeepDigest();
  // The digest of the whole file so far; "" without KeepDigest().
  std::string HexDigest() const;
  // Bytes in the file so far, kept part included.
  uint64_t Size() const { return _offset + _written; }

  // Appends to the file. False once writing has failed; Error() then holds the platform error.
  bool Write(const char* data, size_t size);
  // Writes what is buffered, so the temporary file holds the whole body so far (for a check
  // that reads it by its path). False on failure, as Write().
  bool Flush();
  // Writes what is buffered, closes and renames over the destination. False on failure (the
  // temporary file is then removed and Error() is set).
  bool Commit();
  // Closes and removes the temporary file and its resume state; the destination stays as it was.
  void Discard();
  // The transfer ended short: writes what is buffered and closes, keeping the file when it is
  // resumable (else as Discard()). True when it was kept.
  bool Keep();

  std::exception_ptr Error() const { return _error; }
  const std::string& TemporaryPath() const { return _tempPath; }
  const std::string& Destination() const { return _destination; }

 private:
  bool OpenPartial();
  bool WriteAll(const char* data, size_t size);
  bool Fail(int errorNumber, const std::string& what);
  void CloseAndRemove();
  // Removes the resume state file when it still describes this file.
  void RemoveOwnState();
  // Drops a temporary path from this process's set of files being written.
  static void Forget(const std::string& temporaryPath);

  std::string _destination;
  std::string _folder;  // "" or ending in '/'
  std::string _stem;
  std::string _resumeUrl;
  std::string _tempPath;
  int _fd = -1;
  std::unique_ptr<char[]> _buffer;
  size_t _buffered = 0;
  uint64_t _offset = 0;   // bytes kept from an earlier transfer
  uint64_t _written = 0;  // bytes given to Write since the open or the restart
  ResumeState _resume;    // of a reopened file (what the transfer asks for)
  bool _resumable = false;
  std::unique_ptr<Sha256> _digest;
  std::exception_ptr _error;
};

}  // namespace platform
