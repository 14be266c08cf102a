#include "platform/net/http_worker.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "platform/core/event_log.h"
#include "platform/net/curl_library.h"
#include "platform/net/http_transfer.h"
#include "platform/net/plain_http_worker.h"

namespace platform {

namespace {

// A large receive buffer means few, large reads from the socket and few callbacks.
constexpr long kReceiveBufferBytes = 1L << 20;
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kMaxRedirects = 10;
// Longest sleep of the worker: with no transfers, and between stall checks while some run.
// curl's own timers are honoured inside the poll, and wakeups cut it short.
constexpr int kIdlePollMs = 1000;
constexpr int kStallCheckPollMs = 100;
constexpr const char* kUserAgent = "Tessary/1.0";
constexpr const char* kProtocols = "http,https,file";
constexpr const char* kRedirectProtocols = "http,https";

// A plain absolute path is read as a file:// location, every character that means something in
// a URL escaped. In a file:// URL (a folder joined with a file name) only what curl's URL parser
// refuses, spaces and control characters, is escaped.
std::string ToLibraryUrl(const std::string& url) {
  static const std::string kFileScheme = "file://";
  bool plainPath = !url.empty() && url.front() == '/';
  bool fileUrl = url.compare(0, kFileScheme.size(), kFileScheme) == 0;
  if (!plainPath && !fileUrl) return url;
  std::string out = plainPath ? kFileScheme : std::string();
  for (unsigned char c : url) {
    bool special = plainPath && (c == '%' || c == '?' || c == '#');
    if (c <= ' ' || c == 0x7F || special) {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

HttpWorker& HttpWorker::Instance() {
  static HttpWorker worker;
  return worker;
}

HttpWorker::HttpWorker() {
  // Constructed first, so it is destroyed after us and the shutdown can still log.
  EventLog::Instance();
  _curl = CurlLibrary::Open(_unavailable);
  if (_curl) _multi = _curl->multiInit();
  if (_curl && !_multi) _unavailable = "cannot start the HTTP library";
  if (_multi) _thread = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
  // The plain client hands redirects to this worker until its thread has stopped.
  PlainHttpWorker::StopIfRunning();
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  if (_multi) _curl->multiWakeup(_multi);
  if (_thread.joinable()) _thread.join();
  // Whatever still runs at exit ends as aborted, so no temporary file outlives the process.
  // Not logged: whoever observes the event log may be gone by now.
  for (auto& pending : _pending) pending.transfer->CompleteAborted(false);
  _pending.clear();
  while (!_running.empty()) Drop(_running.begin()->first, false);
  if (_multi) _curl->multiCleanup(_multi);
  if (_curl) _curl->globalCleanup();
}

void HttpWorker::Start(std::shared_ptr<HttpTransfer> transfer) {
  std::string url = transfer->Url();
  Start(std::move(transfer), std::move(url), kMaxRedirects);
}

void HttpWorker::Start(std::shared_ptr<HttpTransfer> transfer, std::string url, long maxRedirects) {
  if (!_multi) {
    Fail(*transfer, _unavailable);
    return;
  }
  bool accepted = false;
  {
    std::lock_guard lock(_mutex);
    if (!_stopping) {
      _pending.push_back({transfer, std::move(url), maxRedirects});
      accepted = true;
    }
  }
  // Sent during exit: it ends at once.
  if (!accepted) {
    transfer->CompleteAborted();
    return;
  }
  _curl->multiWakeup(_multi);
}

void HttpWorker::Wake() {
  if (_multi) _curl->multiWakeup(_multi);
}

void HttpWorker::Fail(HttpTransfer& transfer, const std::string& message) {
  HttpTransfer::Completion failed;
  failed.kind = HttpTransfer::Completion::Kind::Failed;
  failed.message = message;
  transfer.Complete(failed);
}

void HttpWorker::Run() {
  CURLM* multi = _multi;
  while (!_stopping) {
    AdoptPending();
    ApplyAborts();
    int stillRunning = 0;
    _curl->multiPerform(multi, &stillRunning);
    ReadCompletions();
    EndStalled();
    _curl->multiPoll(multi, nullptr, 0, _running.empty() ? kIdlePollMs : kStallCheckPollMs,
                     nullptr);
  }
}

void HttpWorker::AdoptPending() {
  std::vector<Pending> pending;
  {
    std::lock_guard lock(_mutex);
    pending.swap(_pending);
  }
  for (auto& one : pending) Add(std::move(one));
}

void HttpWorker::Add(Pending pending) {
  auto& transfer = pending.transfer;
  if (transfer->AbortRequested()) {
    transfer->CompleteAborted();
    return;
  }
  CURL* easy = _curl->easyInit();
  if (!easy) {
    Fail(*transfer, "Cannot create a transfer");
    return;
  }
  Running& running = _running[easy];
  running.transfer = std::move(transfer);
  running.easy = easy;
  running.errorBuffer = std::make_unique<char[]>(CURL_ERROR_SIZE);
  running.errorBuffer[0] = '\0';
  running.stopping = &_stopping;
  running.curl = _curl;
  running.lastActivity = std::chrono::steady_clock::now();

  std::string url = ToLibraryUrl(pending.url);
  _curl->easySetopt(easy, CURLOPT_URL, url.c_str());
  _curl->easySetopt(easy, CURLOPT_PRIVATE, &running);
  _curl->easySetopt(easy, CURLOPT_ERRORBUFFER, running.errorBuffer.get());
  _curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &HttpWorker::WriteCallback);
  _curl->easySetopt(easy, CURLOPT_WRITEDATA, &running);
  _curl->easySetopt(easy, CURLOPT_HEADERFUNCTION, &HttpWorker::HeaderCallback);
  _curl->easySetopt(easy, CURLOPT_HEADERDATA, &running);
  _curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  _curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
  _curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kRedirectProtocols);
  _curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  _curl->easySetopt(easy, CURLOPT_MAXREDIRS, pending.maxRedirects);
  _curl->easySetopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  _curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  _curl->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  _curl->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  _curl->easySetopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
  _curl->easySetopt(easy, CURLOPT_USERAGENT, kUserAgent);

  if (_curl->multiAddHandle(_multi, easy) != CURLM_OK) {
    auto failedTransfer = running.transfer;
    _running.erase(easy);
    _curl->easyCleanup(easy);
    Fail(*failedTransfer, "Cannot start a transfer");
  }
}

void HttpWorker::ApplyAborts() {
  std::vector<void*> aborted;
  for (auto& [easy, running] : _running)
    if (running.transfer->AbortRequested()) aborted.push_back(easy);
  for (void* easy : aborted) Drop(easy);
}

// curl's own low-speed limit averages over several seconds, so a stall would run well past
// its timeout; the time since the last byte is exact.
void HttpWorker::EndStalled() {
  auto now = std::chrono::steady_clock::now();
  std::vector<void*> stalled;
  for (auto& [easy, running] : _running)
    if (now - running.lastActivity > running.transfer->_stallTimeout) stalled.push_back(easy);
  for (void* easy : stalled) {
    auto it = _running.find(easy);
    auto transfer = std::move(it->second.transfer);
    _curl->multiRemoveHandle(_multi, easy);
    _running.erase(it);
    _curl->easyCleanup(easy);
    HttpTransfer::Completion completion;
    completion.kind = HttpTransfer::Completion::Kind::Failed;
    completion.message =
        "No data received for " + std::to_string(transfer->_stallTimeout.count()) + " s (stalled)";
    transfer->Complete(completion);
  }
}

void HttpWorker::Drop(void* easy, bool log) {
  auto it = _running.find(easy);
  if (it == _running.end()) return;
  auto transfer = std::move(it->second.transfer);
  _curl->multiRemoveHandle(_multi, easy);
  _running.erase(it);
  _curl->easyCleanup(easy);
  transfer->CompleteAborted(log);
}

void HttpWorker::ReadCompletions() {
  int queued = 0;
  while (CURLMsg* message = _curl->multiInfoRead(_multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode code = message->data.result;
    auto it = _running.find(easy);
    if (it == _running.end()) continue;

    HttpTransfer::Completion completion;
    _curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &completion.responseCode);
    curl_off_t length = -1;
    _curl->easyGetinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    completion.declaredLength = length;
    if (code == CURLE_BAD_CONTENT_ENCODING) {
      completion.kind = HttpTransfer::Completion::Kind::BadEncoding;
    } else if (code != CURLE_OK) {
      completion.kind = HttpTransfer::Completion::Kind::Failed;
    }
    if (code != CURLE_OK) {
      const char* text =
          it->second.errorBuffer[0] ? it->second.errorBuffer.get() : _curl->easyStrerror(code);
      completion.message = text;
    }

    auto transfer = std::move(it->second.transfer);
    _curl->multiRemoveHandle(_multi, easy);
    _running.erase(it);
    _curl->easyCleanup(easy);
    transfer->Complete(completion);
  }
}

size_t HttpWorker::WriteCallback(char* data, size_t size, size_t count, void* user) {
  auto& running = *static_cast<Running*>(user);
  size_t bytes = size * count;
  running.lastActivity = std::chrono::steady_clock::now();
  // A file:// body is read whole within one call of the library; stop it at exit.
  if (running.stopping->load(std::memory_order_relaxed)) return 0;
  if (!running.sawBody) {
    running.sawBody = true;
    long responseCode = 0;
    curl_off_t length = -1;
    running.curl->easyGetinfo(running.easy, CURLINFO_RESPONSE_CODE, &responseCode);
    running.curl->easyGetinfo(running.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    running.transfer->OnBodyStart(responseCode, length);
  }
  return running.transfer->OnBody(data, bytes) ? bytes : 0;
}

size_t HttpWorker::HeaderCallback(char* data, size_t size, size_t count, void* user) {
  auto& running = *static_cast<Running*>(user);
  size_t bytes = size * count;
  running.lastActivity = std::chrono::steady_clock::now();
  running.transfer->OnHeader(std::string_view(data, bytes));
  return bytes;
}

}  // namespace platform
