#pragma once
// The one thread that runs every HTTP transfer through the libcurl multi interface. Started on
// first use, stopped and joined at process exit (running transfers end as aborted, their
// temporary files removed). Internal to platform/net: everything else uses HttpTransfer.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

class HttpTransfer;
struct CurlLibrary;

class HttpWorker {
 public:
  static HttpWorker& Instance();
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  // Hands a sent transfer to the worker thread.
  void Start(std::shared_ptr<HttpTransfer> transfer);
  // The same at `url` instead of the transfer's own, with at most `maxRedirects` left (a
  // redirect that the plain client hands over).
  void Start(std::shared_ptr<HttpTransfer> transfer, std::string url, long maxRedirects);
  // Makes the worker look at its transfers now (an abort was requested). Thread-safe.
  void Wake();

 private:
  HttpWorker();
  void Run();
  void AdoptPending();
  void ApplyAborts();
  void ReadCompletions();
  void EndStalled();
  struct Pending {
    std::shared_ptr<HttpTransfer> transfer;
    std::string url;
    long maxRedirects;
  };
  void Add(Pending pending);
  void Drop(void* easy, bool log = true);  // ends a running transfer as aborted
  static void Fail(HttpTransfer& transfer, const std::string& message);

  // One transfer in the library's hands.
  struct Running {
    std::shared_ptr<HttpTransfer> transfer;
    void* easy = nullptr;  // CURL*
    std::unique_ptr<char[]> errorBuffer;
    const std::atomic<bool>* stopping = nullptr;  // the worker's, so exit needs no full read
    const CurlLibrary* curl = nullptr;
    bool sawBody = false;
    std::chrono::steady_clock::time_point lastActivity;  // last header or body bytes
  };
  static size_t WriteCallback(char* data, size_t size, size_t count, void* user);
  static size_t HeaderCallback(char* data, size_t size, size_t count, void* user);

  // Fixed by the constructor. Without the library no thread runs and every transfer fails.
  const CurlLibrary* _curl = nullptr;
  std::string _unavailable;
  void* _multi = nullptr;  // CURLM*, kept out of this header
  std::mutex _mutex;
  std::vector<Pending> _pending;
  std::atomic<bool> _stopping{false};
  // Worker thread only, keyed by easy handle; node-based, so a Running stays put while it runs.
  std::unordered_map<void*, Running> _running;
  std::thread _thread;
};

}  // namespace platform
