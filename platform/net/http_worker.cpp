#include "platform/net/http_worker.h"

#include <dirent.h>
#include <unistd.h>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/event_log.h"
#include "platform/net/http_transfer.h"

namespace platform {

namespace {

// Few, large reads from the socket and few callbacks; the size of the file's pieces
// (DownloadFile::kWriteBufferBytes), so a plain http body is written in pieces of that size too.
constexpr long kReceiveBufferBytes = 256L << 10;
constexpr long kConnectTimeoutSeconds = 30;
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

// Adds the transfer's CA file to the store that libcurl filled from the system's CAs: CAINFO and
// its blob would replace that store instead.
CURLcode AddCaFile(CURL*, void* sslContext, void* user) {
  const auto& path = *static_cast<const std::string*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  return store && X509_STORE_load_file(store, path.c_str()) == 1 ? CURLE_OK
                                                                 : CURLE_SSL_CACERT_BADFILE;
}

// Whether the CA bundle libcurl was built to read is there. A minimal system may lack it (no
// ca-certificates package); libcurl then fails every TLS transfer on the missing file.
bool SystemCaBundleExists() {
  static const bool exists = [] {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && info->cainfo && ::access(info->cainfo, R_OK) == 0;
  }();
  return exists;
}

// A name OpenSSL looks CAs up by in a hashed folder: 8 hex digits of the subject's hash, ".0".
bool IsHashedName(const char* name) {
  for (int i = 0; i < 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return std::strcmp(name + 8, ".0") == 0;
}

// Whether the system's CAs can be read from the folder libcurl was built to look in (Debian's
// /etc/ssl/certs, as update-ca-certificates fills it): OpenSSL then reads only the CAs a chain
// names, where the bundle file is parsed whole (some 145 certificates, 15 ms of CPU) before the
// first handshake of every run. The same CAs either way.
bool SystemCaFolderHoldsHashes() {
  static const bool holds = [] {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (!info || !info->capath) return false;
    DIR* dir = ::opendir(info->capath);
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir))
      if ((found = IsHashedName(entry->d_name))) break;
    ::closedir(dir);
    return found;
  }();
  return holds;
}

}  // namespace

void HttpWorker::HeaderListFree::operator()(curl_slist* list) const {
  curl_slist_free_all(list);
}

HttpWorker& HttpWorker::Instance() {
  static HttpWorker worker;
  return worker;
}

HttpWorker::HttpWorker() {
  // Constructed first, so it is destroyed after us and the shutdown can still log.
  EventLog::Instance();
  // Once a process, on the thread that first sends: the TLS library's per-thread state then
  // lives as long as the process.
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    _unavailable = "cannot start the HTTP library";
    return;
  }
  _multi = curl_multi_init();
  if (!_multi) _unavailable = "cannot start the HTTP library";
  if (_multi) _thread = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  if (_multi) curl_multi_wakeup(_multi);
  if (_thread.joinable()) _thread.join();
  // Whatever still runs at exit ends as aborted, so no temporary file outlives the process.
  // Not logged: whoever observes the event log may be gone by now.
  for (auto& pending : _pending) pending->CompleteAborted(false);
  _pending.clear();
  while (!_running.empty()) Drop(_running.begin()->first, false);
  if (_multi) curl_multi_cleanup(_multi);
  if (_unavailable.empty()) curl_global_cleanup();
}

void HttpWorker::Start(std::shared_ptr<HttpTransfer> transfer) {
  if (!_multi) {
    Fail(*transfer, _unavailable);
    return;
  }
  bool accepted = false;
  {
    std::lock_guard lock(_mutex);
    if (!_stopping) {
      _pending.push_back(transfer);
      accepted = true;
    }
  }
  // Sent during exit: it ends at once.
  if (!accepted) {
    transfer->CompleteAborted();
    return;
  }
  curl_multi_wakeup(_multi);
}

void HttpWorker::Wake() {
  if (_multi) curl_multi_wakeup(_multi);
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
    curl_multi_perform(multi, &stillRunning);
    ReadCompletions();
    EndStalled();
    curl_multi_poll(multi, nullptr, 0, _running.empty() ? kIdlePollMs : kStallCheckPollMs, nullptr);
  }
}

void HttpWorker::AdoptPending() {
  std::vector<std::shared_ptr<HttpTransfer>> pending;
  {
    std::lock_guard lock(_mutex);
    pending.swap(_pending);
  }
  for (auto& one : pending) Add(std::move(one));
}

void HttpWorker::Add(std::shared_ptr<HttpTransfer> transfer) {
  if (transfer->AbortRequested()) {
    transfer->CompleteAborted();
    return;
  }
  CURL* easy = curl_easy_init();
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
  running.lastActivity = std::chrono::steady_clock::now();

  std::string url = ToLibraryUrl(running.transfer->Url());
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &running);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, running.errorBuffer.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpWorker::WriteCallback);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &running);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpWorker::HeaderCallback);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &running);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kRedirectProtocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, running.transfer->_lowSpeedBytes);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                   static_cast<long>(running.transfer->_lowSpeedTime.count()));
  if (running.transfer->_maxBytes > 0)
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(running.transfer->_maxBytes));
  if (SystemCaFolderHoldsHashes()) curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  if (!running.transfer->_caFile.empty()) {
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &AddCaFile);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &running.transfer->_caFile);
    // A store with extra CAs must not be cached for the transfers that trust the system's alone.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    // Without the system's CAs the store starts empty and holds the file's CAs alone.
    if (!SystemCaFolderHoldsHashes() && !SystemCaBundleExists()) {
      curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
      curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
  }
  // The rest of a kept partial file, only if it is still the same file (not RESUME_FROM, which
  // fails when the server sends the whole file instead).
  std::string range, ifRange;
  if (running.transfer->ResumeRequest(range, ifRange)) {
    curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    running.headers.reset(curl_slist_append(nullptr, ("If-Range: " + ifRange).c_str()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, running.headers.get());
  }

  if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
    auto failedTransfer = running.transfer;
    _running.erase(easy);
    curl_easy_cleanup(easy);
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
    curl_multi_remove_handle(_multi, easy);
    _running.erase(it);
    curl_easy_cleanup(easy);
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
  curl_multi_remove_handle(_multi, easy);
  _running.erase(it);
  curl_easy_cleanup(easy);
  transfer->CompleteAborted(log);
}

void HttpWorker::ReadCompletions() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode code = message->data.result;
    auto it = _running.find(easy);
    if (it == _running.end()) continue;

    HttpTransfer::Completion completion;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &completion.responseCode);
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    completion.declaredLength = length;
    completion.overCap = code == CURLE_FILESIZE_EXCEEDED;
    if (code == CURLE_BAD_CONTENT_ENCODING) {
      completion.kind = HttpTransfer::Completion::Kind::BadEncoding;
    } else if (code != CURLE_OK) {
      completion.kind = HttpTransfer::Completion::Kind::Failed;
    }
    if (it->second.headersTooLarge) {
      completion.message =
          "Response headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes";
    } else if (code != CURLE_OK) {
      const char* text =
          it->second.errorBuffer[0] ? it->second.errorBuffer.get() : curl_easy_strerror(code);
      completion.message = text;
    }

    auto transfer = std::move(it->second.transfer);
    curl_multi_remove_handle(_multi, easy);
    curl_easy_cleanup(easy);
    _running.erase(it);
    // A resume the server could not serve: the whole body, on a new handle.
    if (transfer->TakeRestart()) {
      Add(std::move(transfer));
      continue;
    }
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
    curl_easy_getinfo(running.easy, CURLINFO_RESPONSE_CODE, &responseCode);
    curl_easy_getinfo(running.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    running.transfer->OnBodyStart(responseCode, length);
  }
  return running.transfer->OnBody(data, bytes) ? bytes : 0;
}

size_t HttpWorker::HeaderCallback(char* data, size_t size, size_t count, void* user) {
  auto& running = *static_cast<Running*>(user);
  size_t bytes = size * count;
  running.lastActivity = std::chrono::steady_clock::now();
  // libcurl's own bound is per header line; a server must not grow the head without end.
  running.headerBytes += bytes;
  if (running.headerBytes > kMaxHeaderBytes) {
    running.headersTooLarge = true;
    return 0;
  }
  running.transfer->OnHeader(std::string_view(data, bytes));
  return bytes;
}

}  // namespace platform
