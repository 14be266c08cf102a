#include "platform/ads/sdk_thread.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "platform/async/main_thread.h"
#include "platform/core/unhandled_errors.h"

namespace platform::ads {

SdkThread::SdkThread(std::string name) : _name(std::move(name)) {
  _thread = std::thread([this] { Loop(); });
  _id = _thread.get_id();
}

SdkThread::~SdkThread() {
  Stop();
}

void SdkThread::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  _idle.notify_all();
  if (_thread.joinable()) _thread.join();
  std::vector<Item> dropped;
  {
    std::lock_guard lock(_mutex);
    dropped.swap(_items);
  }
}

void SdkThread::Push(Item item) {
  {
    std::lock_guard lock(_mutex);
    if (_stop) return;
    item.order = _nextOrder++;
    _items.push_back(std::move(item));
  }
  _wake.notify_all();
}

void SdkThread::Post(std::function<void()> fn) {
  Push({0, kImmediate, 0, std::move(fn), nullptr});
}

void SdkThread::PostAt(double due, std::function<void()> fn) {
  uint64_t nextTick;
  {
    std::lock_guard lock(_mutex);
    nextTick = _tick + 1;
  }
  Push({due, nextTick, 0, std::move(fn), nullptr});
}

void SdkThread::Run(std::function<void()> fn) {
  if (IsCurrent()) {
    fn();
    return;
  }
  auto done = std::make_shared<bool>(false);
  std::unique_lock lock(_mutex);
  if (_stop) return;
  _items.push_back({0, kImmediate, _nextOrder++, std::move(fn), done});
  _wake.notify_all();
  _idle.wait(lock, [&] { return *done || _stop; });
}

void SdkThread::AdvanceTo(double now) {
  std::unique_lock lock(_mutex);
  _now = std::max(_now, now);
  ++_tick;
  if (IsCurrent() || _stop) return;
  // Waking the thread for a tick that made nothing due costs two context switches a frame in an
  // idle window; it would only find nothing to run and sleep again.
  if (HasEligibleLocked()) _wake.notify_all();
  _idle.wait(lock, [&] { return _stop || (!_busy && !HasEligibleLocked()); });
}

double SdkThread::Now() const {
  std::lock_guard lock(_mutex);
  return _now;
}

bool SdkThread::IsEligible(const Item& item) const {
  return item.tick == kImmediate || (item.tick <= _tick && item.due <= _now);
}

bool SdkThread::HasEligibleLocked() const {
  return std::any_of(_items.begin(), _items.end(), [&](const Item& i) { return IsEligible(i); });
}

void SdkThread::Loop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return _stop || HasEligibleLocked(); });
    if (_stop) return;
    // Immediate work first, then timers by due time; posting order among equals.
    auto key = [](const Item& i) {
      return std::make_tuple(i.tick != kImmediate, i.tick == kImmediate ? 0.0 : i.due, i.order);
    };
    auto next = _items.end();
    for (auto it = _items.begin(); it != _items.end(); ++it)
      if (IsEligible(*it) && (next == _items.end() || key(*it) < key(*next))) next = it;
    Item item = std::move(*next);
    _items.erase(next);
    _busy = true;
    lock.unlock();
    try {
      item.fn();
    } catch (...) {
      // An error in a listener of the SDK's events: reported on the main thread, where the
      // unhandled-error handler runs.
      auto error = std::current_exception();
      std::string where = _name + " SDK thread";
      MainThread::Post([error, where] { UnhandledErrors::Report(error, where); });
    }
    item.fn = nullptr;  // its captures go before the next item, outside the lock
    lock.lock();
    _busy = false;
    if (item.done) *item.done = true;
    _idle.notify_all();
  }
}

}  // namespace platform::ads
