/*
 * Runs plain HTTP GET transfers on one thread with non-blocking sockets and poll. Start queues a
 * transfer under the mutex and wakes the thread; AdoptPending moves it into _running, Open
 * connects, and Service carries it through Connecting, Sending and Receiving. Received bytes go
 * through PlainHttpResponse, which calls back into Running, and Finish then completes the transfer
 * or passes it to FollowRedirect. Only the worker thread touches _running until Stop has joined
 * it. A null transfer marks an entry as ended, and Run erases it before it polls again.
 */
#include "platform/net/plain_http_worker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "platform/core/event_log.h"
#include "platform/net/http_transfer.h"
#include "platform/net/http_worker.h"
#include "platform/net/plain_http_response.h"
#include "platform/net/plain_http_url.h"

namespace platform {

namespace {

// The same settings as the libcurl worker's (http_worker.cpp).
constexpr size_t kReceiveBufferBytes = size_t{1} << 20;
constexpr auto kConnectTimeout = std::chrono::seconds{30};
constexpr int kMaxRedirects = 10;
constexpr int kIdlePollMs = 1000;
constexpr int kStallCheckPollMs = 100;
constexpr const char* kUserAgent = "Tessary/1.0";
// Reads of one transfer per turn, so a fast one never starves the others.
constexpr int kReadsPerTurn = 4;

// Lets StopIfRunning find the worker without Instance(), which would create one just to stop it.
std::atomic<PlainHttpWorker*> g_live{nullptr};

bool IsRedirect(long code) {
  return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

std::string ErrorText(int error) {
  return std::strerror(error);
}

// curl's words, which callers and tests read.
std::string ConnectFailure(const PlainHttpUrl& url, int error) {
  return "Failed to connect to " + url.host + " port " + std::to_string(url.port) + ": " +
         ErrorText(error);
}

}  // namespace

// One transfer on its connection. The response reader calls back into it on the worker thread.
struct PlainHttpWorker::Running final : PlainHttpResponse::Listener {
  enum class Phase { Connecting, Sending, Receiving };

  std::shared_ptr<HttpTransfer> transfer;
  PlainHttpUrl url;
  int redirects = 0;
  int fd = -1;
  Phase phase = Phase::Connecting;
  std::string request;
  size_t sent = 0;
  std::optional<PlainHttpResponse> response;
  std::string redirectTo;  // set when the head is a redirect to follow
  bool sawBody = false;
  std::chrono::steady_clock::time_point lastActivity;  // last bytes received
  std::chrono::steady_clock::time_point connectStarted;

  void OnHeaderLine(std::string_view line) override { transfer->OnHeader(line); }
  // Only notes the target. This call comes from inside response, and Open replaces that object, so
  // the redirect has to wait until Feed has returned and Finish runs.
  bool OnHead(const PlainHttpResponse::Head& head) override {
    if (!IsRedirect(head.code) || head.location.empty()) return true;
    redirectTo = url.Resolve(head.location);
    return false;
  }
  bool OnBody(const char* data, size_t size) override {
    // The transfer learns the code and the declared length just before its first bytes. A response
    // without body bytes never gets here; its Completion carries both.
    if (!sawBody) {
      sawBody = true;
      transfer->OnBodyStart(response->GetHead().code, response->DeclaredLength());
    }
    return transfer->OnBody(data, size);
  }
};

PlainHttpWorker& PlainHttpWorker::Instance() {
  static PlainHttpWorker worker;
  return worker;
}

PlainHttpWorker::PlainHttpWorker() {
  // Constructed first, so it is destroyed after us and the shutdown can still log.
  EventLog::Instance();
  _buffer = std::make_unique<char[]>(kReceiveBufferBytes);
  _wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (_wakeFd >= 0) _thread = std::thread([this] { Run(); });
  g_live.store(this, std::memory_order_release);
}

PlainHttpWorker::~PlainHttpWorker() {
  Stop();
  g_live.store(nullptr, std::memory_order_release);
  // Closed last, because the thread polls this descriptor until Stop has joined it.
  if (_wakeFd >= 0) ::close(_wakeFd);
}

void PlainHttpWorker::StopIfRunning() {
  if (PlainHttpWorker* worker = g_live.load(std::memory_order_acquire)) worker->Stop();
}

void PlainHttpWorker::Stop() {
  {
    // Both flags are set before the wake. _stopping, under the mutex, keeps Start from queueing
    // more, so _pending can be emptied without the lock after the join; _stopRequested is the one
    // the thread checks without locking. A later call, such as the destructor's after
    // StopIfRunning, returns at once.
    std::lock_guard lock(_mutex);
    if (_stopping) return;
    _stopping = true;
    _stopRequested = true;
  }
  Wake();
  if (_thread.joinable()) _thread.join();
  // Whatever still runs at exit ends as aborted, so no temporary file outlives the process.
  // Not logged: whoever observes the event log may be gone by now.
  for (auto& transfer : _pending) transfer->CompleteAborted(false);
  _pending.clear();
  for (auto& running : _running)
    if (running->transfer) Drop(*running, false);
  _running.clear();
}

void PlainHttpWorker::Start(std::shared_ptr<HttpTransfer> transfer) {
  bool accepted = false;
  {
    std::lock_guard lock(_mutex);
    if (!_stopping && _wakeFd >= 0) {
      _pending.push_back(transfer);
      accepted = true;
    }
  }
  // Sent during exit: it ends at once.
  if (!accepted) {
    transfer->CompleteAborted();
    return;
  }
  Wake();
}

void PlainHttpWorker::Wake() {
  // The eventfd adds up writes until it is read, so several wakes cost one turn, and one that
  // comes just before poll still ends it at once.
  uint64_t one = 1;
  if (_wakeFd >= 0) (void)!::write(_wakeFd, &one, sizeof one);
}

void PlainHttpWorker::Run() {
  std::vector<pollfd> fds;
  while (!_stopRequested.load(std::memory_order_acquire)) {
    AdoptPending();
    for (auto& running : _running)
      if (running->transfer && running->transfer->AbortRequested()) Drop(*running, true);
    EndExpired();
    // Ended entries go before fds is built, so each polled entry has an open socket.
    std::erase_if(_running, [](const auto& running) { return !running->transfer; });

    fds.assign(1, pollfd{_wakeFd, POLLIN, 0});
    for (auto& running : _running) {
      short events = running->phase == Running::Phase::Receiving ? POLLIN : POLLOUT;
      fds.push_back(pollfd{running->fd, events, 0});
    }
    // The short wait bounds how late EndExpired notices a timeout, to about 100 ms. New work does
    // not wait for it, because Start writes to _wakeFd.
    if (::poll(fds.data(), fds.size(), _running.empty() ? kIdlePollMs : kStallCheckPollMs) < 0)
      continue;
    if (fds[0].revents) {
      uint64_t count;
      (void)!::read(_wakeFd, &count, sizeof count);
    }
    // fds[i + 1] is _running[i]: nothing joins or leaves the list until the next turn.
    size_t polled = fds.size() - 1;
    for (size_t i = 0; i < polled; ++i) {
      Running& running = *_running[i];
      if (fds[i + 1].revents && running.transfer && !_stopRequested.load()) {
        Service(running, fds[i + 1].revents);
      }
    }
  }
}

void PlainHttpWorker::AdoptPending() {
  std::vector<std::shared_ptr<HttpTransfer>> pending;
  {
    std::lock_guard lock(_mutex);
    // Swapped out so that the completions and connects below run without the mutex.
    pending.swap(_pending);
  }
  for (auto& transfer : pending) {
    if (transfer->AbortRequested()) {
      transfer->CompleteAborted();
      continue;
    }
    auto running = std::make_unique<Running>();
    auto url = PlainHttpUrl::Parse(transfer->Url());
    running->transfer = std::move(transfer);
    running->lastActivity = std::chrono::steady_clock::now();
    // The reference stays good when the vector grows, since entries live behind unique_ptr.
    // PlainHttpResponse depends on that too: it keeps a reference to its Running as the listener.
    Running& added = *running;
    _running.push_back(std::move(running));
    // The entry is already in _running, since Fail works on a Running; the erase in Run removes it
    // in the same turn.
    if (!url) {
      Fail(added, "Not a location of the plain HTTP client");
      continue;
    }
    added.url = std::move(*url);
    Open(added);
  }
}

// Starts a connection for running.url and resets what belongs to one request. It serves the first
// request and each redirect alike, so it leaves redirects and lastActivity alone.
void PlainHttpWorker::Open(Running& running) {
  const PlainHttpUrl& url = running.url;
  running.request = "GET " + url.target + " HTTP/1.1\r\nHost: " + url.HostHeader() +
                    "\r\nUser-Agent: " + kUserAgent +
                    "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  running.sent = 0;
  running.response.emplace(running);
  running.redirectTo.clear();
  running.sawBody = false;
  running.phase = Running::Phase::Connecting;
  running.connectStarted = std::chrono::steady_clock::now();

  sockaddr_storage address{};
  socklen_t length = 0;
  if (url.ipv6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(url.port);
    ::inet_pton(AF_INET6, url.host.c_str(), &in6->sin6_addr);
    length = sizeof *in6;
  } else {
    auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
    in4->sin_family = AF_INET;
    in4->sin_port = htons(url.port);
    ::inet_pton(AF_INET, url.host.c_str(), &in4->sin_addr);
    length = sizeof *in4;
  }
  running.fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (running.fd < 0) {
    Fail(running, "Could not create a socket: " + ErrorText(errno));
    return;
  }
  int on = 1;
  ::setsockopt(running.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::setsockopt(running.fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  // EINPROGRESS is the normal answer of a non-blocking socket; poll then reports the outcome to
  // Service.
  if (::connect(running.fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
    running.phase = Running::Phase::Sending;
  } else if (errno != EINPROGRESS) {
    Fail(running, ConnectFailure(url, errno));
  }
}

void PlainHttpWorker::Service(Running& running, short events) {
  if (running.phase == Running::Phase::Connecting) {
    int error = 0;
    socklen_t length = sizeof error;
    // The result of a non-blocking connect is read from SO_ERROR, not from errno. A poll error
    // that comes without one is reported as a refused connection.
    if (::getsockopt(running.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error == 0 && (events & (POLLERR | POLLHUP))) error = ECONNREFUSED;
    if (error != 0) {
      Fail(running, ConnectFailure(running.url, error));
      return;
    }
    running.phase = Running::Phase::Sending;
  }
  if (running.phase == Running::Phase::Sending) {
    while (running.sent < running.request.size()) {
      // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE, which by
      // default ends the process.
      ssize_t sent = ::send(running.fd, running.request.data() + running.sent,
                            running.request.size() - running.sent, MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) continue;
        // The socket buffer is full: running.sent keeps the place, and the next POLLOUT goes on
        // from there.
        if (errno == EAGAIN) return;
        Fail(running, "Send failure: " + ErrorText(errno));
        return;
      }
      running.sent += static_cast<size_t>(sent);
    }
    running.phase = Running::Phase::Receiving;
    return;
  }
  Receive(running);
}

void PlainHttpWorker::Receive(Running& running) {
  // Up to four reads of 1 MiB each; bytes still in the socket make the next poll return at once.
  for (int read = 0; read < kReadsPerTurn; ++read) {
    ssize_t got = ::recv(running.fd, _buffer.get(), kReceiveBufferBytes, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) return;
      Fail(running, "Recv failure: " + ErrorText(errno));
      return;
    } else if (got == 0) {
      // FeedEnd always leaves the response ended, so Finish runs below and a closed socket is not
      // read again.
      running.response->FeedEnd();
    } else {
      running.lastActivity = std::chrono::steady_clock::now();
      running.response->Feed(_buffer.get(), static_cast<size_t>(got));
    }
    if (running.response->Ended()) {
      Finish(running);
      return;
    }
  }
}

void PlainHttpWorker::Finish(Running& running) {
  using State = PlainHttpResponse::State;
  const PlainHttpResponse& response = *running.response;
  // Stopped has two causes, and redirectTo tells them apart: OnHead fills it, while a refusal in
  // OnBody leaves it empty.
  if (response.GetState() == State::Stopped && !running.redirectTo.empty()) {
    FollowRedirect(running);
    return;
  }
  HttpTransfer::Completion completion;
  completion.responseCode = response.GetHead().code;
  completion.declaredLength = response.DeclaredLength();
  if (response.GetState() == State::Failed) {
    completion.kind = response.GetFailure() == PlainHttpResponse::Failure::UnsupportedCoding
                          ? HttpTransfer::Completion::Kind::BadEncoding
                          : HttpTransfer::Completion::Kind::Failed;
    completion.message = response.Message();
  } else if (response.GetState() == State::Stopped) {
    // The target refused the body (an error page, a full text target, a failed file).
    completion.kind = HttpTransfer::Completion::Kind::Failed;
    completion.message = "Failure writing output to destination";
  }
  Close(running);
  // Moved out first, so the entry counts as ended before Complete runs and the transfer lives
  // until that call returns.
  auto transfer = std::move(running.transfer);
  transfer->Complete(completion);
}

void PlainHttpWorker::FollowRedirect(Running& running) {
  Close(running);
  std::string target = std::move(running.redirectTo);
  // Ten redirects are followed and the eleventh fails, still with its own response code, as Open
  // has not replaced the response.
  if (running.redirects >= kMaxRedirects) {
    Fail(running, "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
    return;
  }
  ++running.redirects;
  if (auto url = PlainHttpUrl::Parse(target)) {
    running.url = std::move(*url);
    Open(running);
    return;
  }
  std::string scheme = UrlScheme(target);
  if (scheme == "http" || scheme == "https") {
    // A host name or TLS: libcurl's from here on, with the redirects that are left.
    auto transfer = std::move(running.transfer);
    // Cleared before the hand-over, so the flag is already right when the other worker's thread
    // sees the transfer.
    transfer->_onPlainWorker.store(false, std::memory_order_release);
    // This redirect is already counted: if the third one leads to https, 10 - 3 = 7 are left.
    HttpWorker::Instance().Start(std::move(transfer), target, kMaxRedirects - running.redirects);
    return;
  }
  Fail(running, "Protocol \"" + scheme + "\" not supported or disabled in libcurl");
}

void PlainHttpWorker::EndExpired() {
  auto now = std::chrono::steady_clock::now();
  for (auto& running : _running) {
    if (!running->transfer) continue;
    // The same rules as the libcurl worker: the time since the last byte, exactly.
    auto stall = running->transfer->_stallTimeout;
    // lastActivity starts at adoption and moves only when bytes arrive, so connecting and sending
    // count as stall time too. This test comes first: a stall timeout below 30 s ends a slow
    // connect before kConnectTimeout does.
    if (now - running->lastActivity > stall) {
      Fail(*running, "No data received for " + std::to_string(stall.count()) + " s (stalled)");
    } else if (running->phase == Running::Phase::Connecting &&
               now - running->connectStarted > kConnectTimeout) {
      Fail(*running, ConnectFailure(running->url, ETIMEDOUT));
    }
  }
}

void PlainHttpWorker::Fail(Running& running, const std::string& message) {
  Close(running);
  HttpTransfer::Completion failed;
  failed.kind = HttpTransfer::Completion::Kind::Failed;
  failed.message = message;
  // Absent only when the URL did not parse. A fresh response gives code 0 and length -1, so a
  // failed connect after a redirect does not report the redirect's code.
  if (running.response) {
    failed.responseCode = running.response->GetHead().code;
    failed.declaredLength = running.response->DeclaredLength();
  }
  auto transfer = std::move(running.transfer);
  transfer->Complete(failed);
}

void PlainHttpWorker::Drop(Running& running, bool log) {
  Close(running);
  auto transfer = std::move(running.transfer);
  transfer->CompleteAborted(log);
}

void PlainHttpWorker::Close(Running& running) {
  if (running.fd >= 0) ::close(running.fd);
  // Makes a second Close do nothing: FollowRedirect closes and may then reach Fail, which closes
  // again, and by then the number could belong to another descriptor.
  running.fd = -1;
}

}  // namespace platform
