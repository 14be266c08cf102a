#pragma once
// The one thread that runs every transfer through the libcurl multi interface. Started on first
// use, stopped and joined at process exit (running transfers end as aborted, their temporary
// files removed). Internal to platform/net: everything else uses HttpTransfer.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct curl_slist;

namespace platform {

class HttpTransfer;

class HttpWorker {
 public:
  static HttpWorker& Instance();
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  // Every header block of a response together (interim 1xx responses and redirects count).
  static constexpr size_t kMaxHeaderBytes = size_t{64} << 10;
  static constexpr long kMaxRedirects = 10;

  // Hands a sent transfer to the worker thread.
  void Start(std::shared_ptr<HttpTransfer> transfer);
  // Makes the worker look at its transfers now (an abort was requested). Thread-safe.
  void Wake();

 private:
  HttpWorker();
  void Run();
  void AdoptPending();
  void ApplyAborts();
  void ReadCompletions();
  void EndStalled();
  void Add(std::shared_ptr<HttpTransfer> transfer);
  void Drop(void* easy, bool log = true);  // ends a running transfer as aborted
  static void Fail(HttpTransfer& transfer, const std::string& message);

  struct HeaderListFree {
    void operator()(curl_slist* list) const;
  };
  // One transfer in the library's hands.
  struct Running {
    std::shared_ptr<HttpTransfer> transfer;
    void* easy = nullptr;  // CURL*
    std::unique_ptr<char[]> errorBuffer;
    std::unique_ptr<curl_slist, HeaderListFree> headers;  // a resume's If-Range
    const std::atomic<bool>* stopping = nullptr;  // the worker's, so exit needs no full read
    bool sawBody = false;
    size_t headerBytes = 0;
    bool headersTooLarge = false;
    std::chrono::steady_clock::time_point lastActivity;  // last header or body bytes
  };
  static size_t WriteCallback(char* data, size_t size, size_t count, void* user);
  static size_t HeaderCallback(char* data, size_t size, size_t count, void* user);

  // Fixed by the constructor. Without the library's start no thread runs and every transfer fails.
  std::string _unavailable;
  void* _multi = nullptr;  // CURLM*, kept out of this header
  std::mutex _mutex;
  std::vector<std::shared_ptr<HttpTransfer>> _pending;
  std::atomic<bool> _stopping{false};
  // Worker thread only, keyed by easy handle; node-based, so a Running stays put while it runs.
  std::unordered_map<void*, Running> _running;
  std::thread _thread;
};

}  // namespace platform
