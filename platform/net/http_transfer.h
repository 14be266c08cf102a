#pragma once
// One GET of an http://, https:// or file:// location, run by libcurl on the process-wide worker
// thread (docs/http.md). The main thread creates, sends and polls it (once per frame); it never
// blocks on the network, and the worker keeps the connection drained between frames. It ends with
// one TransferEnd, published once under the transfer's lock and read through End(). Always held as
// a std::shared_ptr: the worker keeps the transfer alive while it runs. The end is logged (an
// `http` event) under that lock, before anyone can see it done: an event-log observer must not
// call back into the transfer it is told about.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/transfer_end.h"

namespace platform {

class DownloadFile;
class HttpWorker;

class HttpTransfer : public std::enable_shared_from_this<HttpTransfer> {
  struct PrivateTag {
    explicit PrivateTag() = default;
  };

 public:
  // Longest time a running transfer may go without receiving a byte.
  static constexpr std::chrono::seconds kDefaultStallTimeout{30};
  // Below kDefaultLowSpeedBytes a second for kDefaultLowSpeedTime ends a transfer.
  static constexpr long kDefaultLowSpeedBytes = 1024;
  static constexpr std::chrono::seconds kDefaultLowSpeedTime{60};
  // Body limit of a text target when none is given.
  static constexpr size_t kDefaultTextBytes = size_t{1} << 20;

  // A GET, not yet sent.
  static std::shared_ptr<HttpTransfer> Get(const std::string& url);
  HttpTransfer(PrivateTag, const std::string& url);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // The setters below work before Send() only; after it they throw InvalidOperationError.

  // Streams the body into `path` through a temporary file in the same folder, renamed over
  // `path` only on Success; on any failure or abort the temporary file is removed and an
  // earlier file at `path` is untouched. An http(s) body that ends short (a connection error,
  // a stall, the process's exit) keeps its temporary file when the server gave a strong
  // validator and a length, and the next transfer of the same URL to `path` asks for the rest
  // (docs/http.md, "Resume"); Abort() always removes it. `removeFileOnAbort` is kept as given (see
  // RemoveFileOnAbort); the destination is never written unless the transfer succeeds.
  void SetFileTarget(const std::string& path, bool removeFileOnAbort);
  // Checks the complete body of a file target before it is renamed onto the destination, on
  // the worker thread and outside the transfer's lock (polls go on meanwhile). `check` takes the
  // temporary file's path and returns "" when the body passes, otherwise what failed; a failure
  // ends the transfer with Cause::Check and that text as its error, the temporary file removed
  // and an earlier file at the destination untouched. An abort during the check still wins.
  // `check` must be safe to run on another thread (no app state).
  using FileCheck = std::function<std::string(const std::string& path)>;
  void SetFileCheck(FileCheck check);
  // What the whole file of a file target must be: its length in bytes and its SHA-256 (64
  // lower-case hexadecimal digits), each when given. Checked after the file check and before the
  // rename; a mismatch ends the transfer with Cause::Content, its error naming both lengths or
  // both digests' first 12 digits, the destination untouched.
  void SetExpectedContent(std::optional<uint64_t> size, std::string sha256);
  // Keeps a small body in memory (the default target), the end's `text`; a longer body ends the
  // transfer with Cause::TextLimit.
  void SetTextTarget(size_t maxBytes = kDefaultTextBytes);
  // Shown instead of the URL in the event log (addresses that are account settings); with a
  // label, the end's error and the log name neither the address nor its host either. Without one
  // they show the address without its user info and query (url_redaction.h).
  void SetLogLabel(const std::string& label);
  // A stall shorter than this is waited out; a longer one ends as ConnectionError.
  void SetStallTimeout(std::chrono::seconds timeout);
  // The largest body accepted, in bytes (0: no cap). A declared length above it fails before a
  // byte is written, a body that grows past it fails as it passes: Cause::Cap, with an error
  // that names the cap.
  void SetMaxBytes(uint64_t maxBytes);
  // A transfer slower than `bytesPerSecond` for `seconds` on end is a ConnectionError (a server
  // that trickles); the stall timeout covers one that sends nothing at all.
  void SetLowSpeedLimit(long bytesPerSecond, std::chrono::seconds seconds);
  // Trusts the CAs of the PEM file `path` in addition to the system's store (a staging server);
  // empty: the system's store alone. A certificate that neither holds is a ConnectionError.
  void SetCaFile(const std::string& path);

  // Starts the transfer on the worker. Creates the temporary file first and throws
  // DirectoryNotFoundError, AccessDeniedError, DiskFullError, PathTooLongError or IOError when
  // it cannot (the transfer has then ended with Cause::File and that error as `fileError`);
  // InvalidOperationError when sent twice. After an Abort() it does nothing.
  void Send();

  bool IsDone() const;  // finished, whatever the cause
  // How it ended, from the moment it is done; the same value on every call. None while it runs.
  std::optional<TransferEnd> End() const;
  float DownloadProgress() const;  // 0..1; 0 while the length is unknown, 1 on Success
  // Body bytes so far (of this transfer: a resumed part not counted).
  uint64_t BytesReceived() const;

  // Ends a transfer that is not done yet with Cause::Aborted and the error "Request aborted";
  // no-op once done. Callable from any thread at any time.
  void Abort();
  // Abort() that tells whether it took effect: true exactly when the transfer was not done at
  // the call, in which case it will end with Cause::Aborted.
  bool RequestAbort();

  const std::string& Url() const { return _url; }
  bool RemoveFileOnAbort() const { return _removeFileOnAbort; }

 private:
  friend class HttpWorker;

  // What the worker learnt from the library when a transfer ended.
  struct Completion {
    enum class Kind { Finished, Failed, BadEncoding };
    Kind kind = Kind::Finished;
    std::string message;  // the library's text when it failed
    long responseCode = 0;
    int64_t declaredLength = -1;  // the library's view of the body length, -1 unknown
    bool overCap = false;         // the library refused a declared length above the cap
  };

  // Worker side: called only on the worker thread while the transfer runs.
  // The range and If-Range value that ask for the rest of a kept partial file; false when the
  // whole body is asked for.
  bool ResumeRequest(std::string& range, std::string& ifRange) const;
  // True once when the answer to a resume request cannot be appended (a 416, a Content-Range
  // that does not match): the file is empty again and the worker asks for the whole body.
  bool TakeRestart();
  void OnHeadersEnd();
  void OnBodyStart(long responseCode, int64_t libraryLength);
  bool OnBody(const char* data, size_t size);  // false stops the transfer
  void OnHeader(std::string_view line);
  void Complete(const Completion& completion);
  // Also for a transfer that never reached the library; `log` false only at process exit.
  void CompleteAborted(bool log = true);
  bool AbortRequested() const { return _abortRequested.load(std::memory_order_acquire); }

  // The cause that the library's outcome and the target give, before the file check and the
  // commit; the abort is decided again under the lock.
  TransferEnd::Cause Outcome(const Completion& completion, std::string& error) const;
  // Runs the file check of a body that is otherwise complete; what it found, or "".
  std::string RunFileCheck();
  // What differs from SetExpectedContent's length and digest, or "".
  std::string IntegrityFailure() const;

  // Publishes the end and logs it when `log`; `_mutex` is held by the caller.
  void FinishLocked(TransferEnd::Cause cause, std::string error, std::exception_ptr fileError,
                    bool log);
  void LogStart() const;
  void LogEnd(const TransferEnd& end) const;
  std::string LogName() const;
  std::string Redacted(std::string text) const;

  const std::string _url;

  // Configuration, fixed by Send().
  std::string _filePath;
  bool _removeFileOnAbort = true;
  bool _textTarget = true;
  size_t _textLimit = kDefaultTextBytes;
  std::string _logLabel;
  std::chrono::seconds _stallTimeout = kDefaultStallTimeout;
  std::string _caFile;
  uint64_t _maxBytes = 0;
  long _lowSpeedBytes = kDefaultLowSpeedBytes;
  std::chrono::seconds _lowSpeedTime = kDefaultLowSpeedTime;
  FileCheck _fileCheck;
  std::optional<uint64_t> _expectedSize;
  std::string _expectedSha256;

  // Worker-only state while running; what others may read goes into `_end` when it ends.
  std::unique_ptr<DownloadFile> _file;
  std::string _text;
  bool _textOverflow = false;
  bool _overCap = false;
  bool _statusRefused = false;
  long _responseCode = 0;  // of the latest response
  std::string _statusLine;
  int64_t _headerLength = -1;
  // Of the latest response: what a resume needs to know.
  std::string _etag;
  std::string _lastModified;
  std::string _contentRange;
  bool _restartWhole = false;
  bool _restarted = false;

  // Shared state.
  mutable std::mutex _mutex;
  bool _sent = false;
  std::optional<TransferEnd> _end;  // set once, never changed after
  std::atomic<bool> _abortRequested{false};
  std::atomic<uint64_t> _received{0};
  std::atomic<uint64_t> _resumed{0};  // bytes kept from an earlier transfer and appended to
  std::atomic<int64_t> _total{-1};
};

}  // namespace platform
