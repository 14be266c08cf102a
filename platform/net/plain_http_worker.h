#pragma once
// The thread that runs plain http:// transfers to an IP literal (PlainHttpUrl) over its own
// non-blocking sockets, one connection per transfer, so such a transfer never waits for libcurl
// to be mapped (docs/http.md). Started on first use or by HttpTransfer::StartWorker(); stopped and
// joined at process exit, where running transfers end as aborted, their temporary files
// removed. A redirect to a location it does not take is handed to HttpWorker. Internal to
// platform/net: everything else uses HttpTransfer.
//
// Threads: Start() and Wake() from any thread; `_pending` and `_stopping` under `_mutex`;
// everything else (`_running`, the buffer) belongs to the worker thread, and to the destructor
// once the thread has been joined.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class HttpTransfer;

class PlainHttpWorker {
 public:
  static PlainHttpWorker& Instance();
  ~PlainHttpWorker();
  PlainHttpWorker(const PlainHttpWorker&) = delete;
  PlainHttpWorker& operator=(const PlainHttpWorker&) = delete;

  // Hands a sent transfer whose URL the plain client takes to the worker thread.
  void Start(std::shared_ptr<HttpTransfer> transfer);
  // Makes the worker look at its transfers now (an abort was requested). Thread-safe.
  void Wake();
  // Stops and joins the thread if the worker exists. HttpWorker's destructor calls it first,
  // since this thread may hand transfers to that worker until it has stopped.
  static void StopIfRunning();

 private:
  struct Running;
  PlainHttpWorker();
  void Stop();
  void Run();
  void AdoptPending();
  void Open(Running& running);
  void Service(Running& running, short events);
  void Receive(Running& running);
  void Finish(Running& running);
  void FollowRedirect(Running& running);
  void EndExpired();
  void Fail(Running& running, const std::string& message);
  void Drop(Running& running, bool log);  // ends a running transfer as aborted
  static void Close(Running& running);

  int _wakeFd = -1;  // an eventfd
  std::mutex _mutex;
  std::vector<std::shared_ptr<HttpTransfer>> _pending;
  bool _stopping = false;
  std::atomic<bool> _stopRequested{false};  // `_stopping` for the loop, without the lock
  // Worker thread only. Finished entries lose their transfer and are swept once a turn.
  std::vector<std::unique_ptr<Running>> _running;
  std::unique_ptr<char[]> _buffer;
  std::thread _thread;
};

}  // namespace platform
