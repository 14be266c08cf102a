#pragma once
// One runtime's main-thread queue (frame step 3). The runtime holds it by shared ownership, and
// so does every poster that has reached it, so a post from another thread never touches a
// freed queue: once the runtime closes it, what waits and what comes later is dropped unrun.
//
// Which thread owns what: `Post` from any thread; `Drain` and `Close` on the main thread; the
// list and the closed flag under `_mutex`. Dropped and run functions are destroyed outside it.
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainQueue {
 public:
  // Any thread: queued for the next drain, or dropped if the queue is closed.
  void Post(std::function<void()> fn);
  // Runs everything posted so far (functions posted meanwhile wait for the next drain).
  void Drain();
  // At the end of the run: drops what waits and refuses later posts.
  void Close();
  bool IsClosed() const;

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _queue;
  bool _closed = false;
};

}  // namespace platform
