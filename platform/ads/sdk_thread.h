#pragma once
// The event thread of one simulated SDK: it runs the network's work and raises the SDK's events,
// one at a time, in order. Its timers run on the platform's unscaled clock, which the main thread
// publishes once per frame (AdvanceTo): timed work runs inside that call, so a 1 s latency ends
// in the same frame on the manual clock as on the real one, and a scripted run is the same every
// time. Timed work posted during a tick (a refresh scheduling the next) waits for the next tick.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::ads {

class SdkThread {
 public:
  explicit SdkThread(std::string name);
  // Stop().
  ~SdkThread();
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  // Runs `fn` on the thread soon, after the work posted before it.
  void Post(std::function<void()> fn);
  // Runs `fn` on the thread in the first tick whose time has reached `due` (seconds).
  void PostAt(double due, std::function<void()> fn);
  // Runs `fn` on the thread and returns when it has run (inline on the thread itself). A user's
  // action (a close, a scripted result) goes this way, so its event is raised before the frame's
  // main-thread queue is drained.
  void Run(std::function<void()> fn);
  // A tick: publishes the clock and returns once every timed item due by then has run.
  void AdvanceTo(double now);
  // The clock as last published.
  double Now() const;
  // Ends the thread after the item it is running; the rest is dropped and later posts too.
  // Idempotent; callable from any thread but the SDK thread itself.
  void Stop();

  bool IsCurrent() const { return std::this_thread::get_id() == _id; }
  std::thread::id Id() const { return _id; }
  const std::string& Name() const { return _name; }

 private:
  static constexpr uint64_t kImmediate = 0;
  struct Item {
    double due;
    uint64_t tick;  // the tick it may run in from (kImmediate: at once)
    uint64_t order;
    std::function<void()> fn;
    std::shared_ptr<bool> done;  // set once it has run (Run waits for it)
  };
  void Loop();
  bool IsEligible(const Item& item) const;
  bool HasEligibleLocked() const;
  void Push(Item item);

  std::string _name;
  mutable std::mutex _mutex;
  std::condition_variable _wake;  // work or a new tick for the thread
  std::condition_variable _idle;  // an item finished
  std::vector<Item> _items;
  uint64_t _nextOrder = 0;
  uint64_t _tick = 1;  // the current tick; timed items posted now run from the next one
  double _now = 0;
  bool _busy = false;
  bool _stop = false;
  std::thread _thread;
  std::thread::id _id;
};

}  // namespace platform::ads
