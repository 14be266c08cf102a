#include "platform/net/http_transfer.h"

#include <vector>

#include <algorithm>
#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/main_loop_wake.h"
#include "platform/net/download_file.h"
#include "platform/net/http_worker.h"
#include "platform/net/run_transfers.h"
#include "platform/net/url_redaction.h"

namespace platform {

namespace {

constexpr const char* kAbortedText = "Request aborted";

// The result is a view into the caller's buffer and lives no longer than it. The casts matter
// because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Only `text` is folded, so `prefix` must already be lower case: "content-length:" matches
// "Content-Length: 5", but a capital in the prefix would match nothing.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Accepts the text only when all of it is a number in range. "20x" returns false although 20 has
// been stored in `out`, so callers use `out` only after true.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool IsServerUrl(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// A header's value when `line` is that header ("name:" in lower case), else none.
bool HeaderValue(std::string_view line, std::string_view name, std::string& value) {
  if (!StartsWithNoCase(line, name)) return false;
  value = std::string(Trim(line.substr(name.size())));
  return true;
}

// "bytes FIRST-LAST/TOTAL" of a Content-Range that goes from `first` to the end of `total`.
bool RangeReachesEnd(std::string_view range, uint64_t first, int64_t total) {
  constexpr std::string_view kBytes = "bytes ";
  if (!range.starts_with(kBytes) || total <= 0) return false;
  range.remove_prefix(kBytes.size());
  auto dash = range.find('-');
  auto slash = range.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
    return false;
  uint64_t from = 0, last = 0;
  int64_t whole = 0;
  return ParseNumber(range.substr(0, dash), from) &&
         ParseNumber(range.substr(dash + 1, slash - dash - 1), last) &&
         ParseNumber(range.substr(slash + 1), whole) && from == first && whole == total &&
         last + 1 == static_cast<uint64_t>(total);
}

// An exception_ptr can be read only by rethrowing it. `error` must not be null, which
// std::rethrow_exception does not allow.
std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

// std::make_shared needs a public constructor; the private tag type keeps outside code from
// calling it, so each transfer is owned by a shared_ptr, as shared_from_this() requires.
std::shared_ptr<HttpTransfer> HttpTransfer::Get(const std::string& url) {
  return std::make_shared<HttpTransfer>(PrivateTag{}, url);
}

HttpTransfer::HttpTransfer(PrivateTag, const std::string& url) : _url(url) {}

// Defined here because the header only declares DownloadFile, and destroying the unique_ptr needs
// the complete type.
HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::SetFileTarget(const std::string& path, bool removeFileOnAbort) {
  std::lock_guard lock(_mutex);
  // LogName() keeps a labelled address out of the exception text too.
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  _filePath = path;
  _removeFileOnAbort = removeFileOnAbort;
  _textTarget = false;
}

void HttpTransfer::SetFileCheck(FileCheck check) {
  std::lock_guard lock(_mutex);
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  _fileCheck = std::move(check);
}

void HttpTransfer::SetExpectedContent(std::optional<uint64_t> size, std::string sha256) {
  std::lock_guard lock(_mutex);
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  _expectedSize = size;
  _expectedSha256 = std::move(sha256);
}

void HttpTransfer::SetTextTarget(size_t maxBytes) {
  std::lock_guard lock(_mutex);
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  // Send() opens a file whenever the path is not empty, so clearing it lets the target set last
  // win.
  _filePath.clear();
  _textTarget = true;
  _textLimit = maxBytes;
}

void HttpTransfer::SetLogLabel(const std::string& label) {
  std::lock_guard lock(_mutex);
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  _logLabel = label;
}

void HttpTransfer::SetStallTimeout(std::chrono::seconds timeout) {
  std::lock_guard lock(_mutex);
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  // With zero, the worker's stall check would end the transfer as soon as any time had passed
  // since the last byte.
  _stallTimeout = std::max(timeout, std::chrono::seconds{1});
}

void HttpTransfer::SetMaxBytes(uint64_t maxBytes) {
  std::lock_guard lock(_mutex);
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  _maxBytes = maxBytes;
}

void HttpTransfer::SetLowSpeedLimit(long bytesPerSecond, std::chrono::seconds seconds) {
  std::lock_guard lock(_mutex);
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  _lowSpeedBytes = std::max(bytesPerSecond, 1L);
  _lowSpeedTime = std::max(seconds, std::chrono::seconds{1});
}

void HttpTransfer::SetCaFile(const std::string& path) {
  std::lock_guard lock(_mutex);
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  _caFile = path;
}

void HttpTransfer::Send() {
  std::unique_lock lock(_mutex);
  if (_sent) throw InvalidOperationError("HTTP transfer already sent: " + LogName());
  _sent = true;
  // Aborted before it was sent: it has already ended.
  if (_end) return;
  if (!_filePath.empty()) {
    try {
      _file = std::make_unique<DownloadFile>(_filePath, IsServerUrl(_url) ? _url : std::string());
      if (!_expectedSha256.empty()) _file->KeepDigest();
    } catch (const std::exception& e) {
      FinishLocked(TransferEnd::Cause::File, e.what(), std::current_exception(), true);
      throw;
    }
  }
  lock.unlock();
  LogStart();
  RunTransfers::Track(shared_from_this());
  HttpWorker::Instance().Start(shared_from_this());
}

bool HttpTransfer::IsDone() const {
  std::lock_guard lock(_mutex);
  return _end.has_value();
}

std::optional<TransferEnd> HttpTransfer::End() const {
  std::lock_guard lock(_mutex);
  return _end;
}

float HttpTransfer::DownloadProgress() const {
  {
    std::lock_guard lock(_mutex);
    if (_end && _end->cause == TransferEnd::Cause::None) return 1.0f;
  }
  int64_t total = _total.load(std::memory_order_relaxed);
  if (total <= 0) return 0.0f;
  // A resumed part counts as done.
  double resumed = static_cast<double>(_resumed.load(std::memory_order_relaxed));
  double received = static_cast<double>(_received.load(std::memory_order_relaxed));
  return static_cast<float>(
      std::min(1.0, (resumed + received) / (resumed + static_cast<double>(total))));
}

std::string HttpTransfer::Redacted(std::string text) const {
  if (_logLabel.empty()) return RedactUrlIn(std::move(text), _url);
  // The library's messages may name the address or its host ("Could not resolve host: ...").
  std::vector<std::string> secrets{_url};
  auto scheme = _url.find("://");
  if (scheme != std::string::npos) {
    auto start = scheme + 3;
    auto end = _url.find_first_of("/?#", start);
    std::string host =
        _url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto at = host.rfind('@');
    if (at != std::string::npos) host = host.substr(at + 1);
    // An IPv6 literal is named without its brackets in messages ("Failed to connect to ::1").
    auto close = host.find(']');
    if (!host.empty() && host.front() == '[' && close != std::string::npos)
      host = host.substr(1, close - 1);
    else
      host = host.substr(0, host.find(':'));
    if (!host.empty()) secrets.push_back(host);
  }
  for (const auto& secret : secrets) {
    for (size_t pos = text.find(secret); pos != std::string::npos;
         pos = text.find(secret, pos + _logLabel.size()))
      text.replace(pos, secret.size(), _logLabel);
  }
  return text;
}

uint64_t HttpTransfer::BytesReceived() const {
  return _received.load(std::memory_order_relaxed);
}

void HttpTransfer::Abort() {
  RequestAbort();
}

bool HttpTransfer::RequestAbort() {
  {
    std::lock_guard lock(_mutex);
    if (_end) return false;
    if (!_sent) {
      FinishLocked(TransferEnd::Cause::Aborted, kAbortedText, nullptr, false);
      return true;
    }
    // Set under the lock that Complete() decides under, so an abort that returns true always
    // wins over a completion racing with it.
    if (_abortRequested.exchange(true, std::memory_order_acq_rel)) return true;
  }
  HttpWorker::Instance().Wake();
  return true;
}

// ---- worker side ----

bool HttpTransfer::ResumeRequest(std::string& range, std::string& ifRange) const {
  if (!_file || _restarted || _file->ResumeOffset() == 0) return false;
  range = std::to_string(_file->ResumeOffset()) + "-";
  ifRange = _file->ResumeValidator();
  return true;
}

bool HttpTransfer::TakeRestart() {
  if (!_restartWhole) return false;
  _restartWhole = false;
  _restarted = true;
  _statusRefused = false;
  _statusLine.clear();
  _headerLength = -1;
  _etag.clear();
  _lastModified.clear();
  _contentRange.clear();
  _responseCode = 0;
  _received.store(0, std::memory_order_relaxed);
  _resumed.store(0, std::memory_order_relaxed);
  _total.store(-1, std::memory_order_relaxed);
  return !AbortRequested() && _file && !_file->Error();
}

void HttpTransfer::OnHeadersEnd() {
  long code = _responseCode;
  // Interim responses and redirects are not the body's.
  if (!_file || _file->Error() || code < 200 || (code >= 300 && code < 400)) return;
  uint64_t offset = _restarted ? 0 : _file->ResumeOffset();
  if (offset > 0) {
    const std::string& kept = _file->ResumeValidator();
    // With If-Range a server whose file changed sends it whole; one that ignores If-Range but
    // names a new validator is not appended to either.
    const std::string& now = kept.starts_with('"') ? _etag : _lastModified;
    if (code == 206 && RangeReachesEnd(_contentRange, offset, _file->ResumeTotal()) &&
        (now.empty() || now == kept)) {
      if (_file->AcceptResume()) _resumed.store(offset, std::memory_order_relaxed);
      return;
    }
    if (code == 206 || code == 416) {
      _restartWhole = true;
      _file->Restart();
      return;
    }
    // An error page leaves the kept part as it is.
    if (code >= 400) return;
    if (!_file->Restart()) return;
  }
  if (code != 200) return;
  // Only a strong validator tells that the rest belongs to the same file.
  std::string validator = !_etag.empty() && !_etag.starts_with("W/") ? _etag : _lastModified;
  if (validator.empty() || _headerLength <= 0)
    _file->MarkNotResumable();
  else
    _file->MarkResumable(validator, _headerLength);
}

void HttpTransfer::OnHeader(std::string_view line) {
  line = Trim(line);
  if (line.empty()) {
    OnHeadersEnd();
    return;
  }
  if (line.substr(0, 5) == "HTTP/") {
    // A new response (after a redirect or an interim 1xx): forget what the last one said.
    _statusLine = std::string(line);
    _headerLength = -1;
    _etag.clear();
    _lastModified.clear();
    _contentRange.clear();
    auto space = line.find(' ');
    long code = 0;
    if (space != std::string_view::npos && ParseNumber(line.substr(space + 1, 3), code))
      _responseCode = code;
    return;
  }
  if (HeaderValue(line, "etag:", _etag) || HeaderValue(line, "last-modified:", _lastModified) ||
      HeaderValue(line, "content-range:", _contentRange))
    return;
  constexpr std::string_view kContentLength = "content-length:";
  int64_t length = -1;
  if (StartsWithNoCase(line, kContentLength) &&
      ParseNumber(Trim(line.substr(kContentLength.size())), length) && length >= 0)
    _headerLength = length;
}

void HttpTransfer::OnBodyStart(long responseCode, int64_t libraryLength) {
  if (responseCode > 0) _responseCode = responseCode;
  // An error page is not the body we asked for; stop instead of receiving it.
  if (responseCode >= 400) _statusRefused = true;
  // What the server declared wins over the library's view, which drops the length when the
  // response is also chunked.
  _total.store(_headerLength >= 0 ? _headerLength : libraryLength, std::memory_order_relaxed);
}

bool HttpTransfer::OnBody(const char* data, size_t size) {
  if (AbortRequested() || _statusRefused || _restartWhole) return false;
  uint64_t before = _received.fetch_add(size, std::memory_order_relaxed);
  // An endless or understated body stops where it passes the cap, before it fills the disk; a
  // resumed file counts its kept part too.
  if (_maxBytes > 0 && _resumed.load(std::memory_order_relaxed) + before + size > _maxBytes) {
    _overCap = true;
    return false;
  }
  if (_file) return _file->Write(data, size);
  if (_text.size() + size > _textLimit) {
    _textOverflow = true;
    return false;
  }
  _text.append(data, size);
  return true;
}

TransferEnd::Cause HttpTransfer::Outcome(const Completion& completion, std::string& error) const {
  using Cause = TransferEnd::Cause;
  long code = _responseCode;
  int64_t declared = _headerLength >= 0 ? _headerLength : completion.declaredLength;
  uint64_t received = _received.load(std::memory_order_relaxed);
  if (AbortRequested()) {
    error = kAbortedText;
    return Cause::Aborted;
  }
  if (code >= 400) {
    error = _statusLine.empty() ? "HTTP " + std::to_string(code) : _statusLine;
    return Cause::Status;
  }
  if (_file && _file->Error()) {
    error = MessageOf(_file->Error());
    return Cause::File;
  }
  if (_overCap || completion.overCap) {
    error = "Response body larger than the cap of " + std::to_string(_maxBytes) + " bytes";
    return Cause::Cap;
  }
  if (_textOverflow) {
    error = "Response body larger than " + std::to_string(_textLimit) + " bytes";
    return Cause::TextLimit;
  }
  if (completion.kind == Completion::Kind::BadEncoding) {
    error = completion.message;
    return Cause::Encoding;
  }
  if (completion.kind == Completion::Kind::Failed) {
    error = completion.message;
    return Cause::Connection;
  }
  if (declared >= 0 && received < static_cast<uint64_t>(declared)) {
    // The library can take a cut-short body for a whole one; the declared length decides.
    error = "Connection closed after " + std::to_string(received) + " of " +
            std::to_string(declared) + " bytes";
    return Cause::Connection;
  }
  return Cause::None;
}

std::string HttpTransfer::IntegrityFailure() const {
  std::string found;
  if (_expectedSize && _file->Size() != *_expectedSize)
    found = std::to_string(_file->Size()) + " bytes where the record says " +
            std::to_string(*_expectedSize);
  if (!_expectedSha256.empty()) {
    std::string digest = _file->HexDigest();
    if (digest != _expectedSha256)
      found += (found.empty() ? "" : ", ") + std::string("SHA-256 ") + digest.substr(0, 12) +
               "... where the record says " + _expectedSha256.substr(0, 12) + "...";
  }
  return found.empty() ? found : "The file does not match its record: " + found;
}

std::string HttpTransfer::RunFileCheck() {
  // A failed flush is the target's own error, which the outcome then reports.
  if (!_file->Flush()) return {};
  // Nothing in the worker's loop catches exceptions, and one leaving a thread's function ends the
  // process, so a throwing check becomes a failure text.
  try {
    return _fileCheck(_file->TemporaryPath());
  } catch (const std::exception& e) {
    return std::string("The file check could not run: ") + e.what();
  } catch (...) {
    return "The file check could not run";
  }
}

void HttpTransfer::Complete(const Completion& completion) {
  using Cause = TransferEnd::Cause;
  if (completion.responseCode > 0) _responseCode = completion.responseCode;
  // The check reads the whole file and may take a while: it runs before the lock, so polls and
  // aborts never wait for it. Only this thread touches the file until the end is published.
  std::string checkFailure, integrityFailure;
  std::string ignored;
  if (_file && Outcome(completion, ignored) == Cause::None) {
    if (_fileCheck) checkFailure = RunFileCheck();
    // A body that fails the archive check ends as that check says; a sound one may still be
    // the wrong file.
    if (checkFailure.empty()) integrityFailure = IntegrityFailure();
  }
  {
    std::lock_guard lock(_mutex);
    if (_end) return;
    std::string error;
    Cause cause = Outcome(completion, error);
    std::exception_ptr fileError = cause == Cause::File ? _file->Error() : nullptr;
    if (cause == Cause::None && !checkFailure.empty()) {
      cause = Cause::Check;
      error = std::move(checkFailure);
    } else if (cause == Cause::None && !integrityFailure.empty()) {
      cause = Cause::Content;
      error = std::move(integrityFailure);
    } else if (cause == Cause::None && _file && !_file->Commit()) {
      cause = Cause::File;
      fileError = _file->Error();
      error = MessageOf(fileError);
    }
    if (_file) {
      // A body that ended short, or a server in trouble, may be resumed by the next transfer.
      bool endedShort =
          cause == Cause::Connection || (cause == Cause::Status && _responseCode >= 500);
      if (cause != Cause::None && !(endedShort && _file->Keep())) _file->Discard();
      _file.reset();
    }
    if (cause == Cause::None)
      _total.store(static_cast<int64_t>(_received.load(std::memory_order_relaxed)));
    FinishLocked(cause, std::move(error), std::move(fileError), true);
  }
}

void HttpTransfer::CompleteAborted(bool log) {
  {
    std::lock_guard lock(_mutex);
    if (_end) return;
    if (_file) {
      // At exit (not logged) a transfer nobody stopped keeps what it has, as a kill would.
      if (log || AbortRequested() || !_file->Keep()) _file->Discard();
      _file.reset();
    }
    FinishLocked(TransferEnd::Cause::Aborted, kAbortedText, nullptr, log);
  }
}

void HttpTransfer::FinishLocked(TransferEnd::Cause cause, std::string error,
                                std::exception_ptr fileError, bool log) {
  _end = TransferEnd{.cause = cause,
                     .code = _responseCode,
                     .error = Redacted(std::move(error)),
                     .fileError = std::move(fileError),
                     .text = std::move(_text)};
  // Logged before anyone can see the transfer done, so the record precedes every reaction.
  if (log) LogEnd(*_end);
  // The main thread polls for the end: its next frame need not wait for the tick.
  MainLoopWake::Signal();
}

std::string HttpTransfer::LogName() const {
  return _logLabel.empty() ? RedactedUrl(_url) : _logLabel;
}

void HttpTransfer::LogStart() const {
  EventLog::Instance().Write(
      "http", {{"url", LogName()}, {"state", HttpResultName(HttpResult::InProgress)}});
}

void HttpTransfer::LogEnd(const TransferEnd& end) const {
  EventLog::Instance().Write("http", {{"url", LogName()},
                                      {"state", HttpResultName(end.Result())},
                                      {"code", end.code},
                                      {"error", end.error}});
}

}  // namespace platform
