#pragma once
// Coroutine tasks on the main thread. A Task starts eagerly: calling the coroutine runs it to its
// first wait, then returns. It can be awaited (the awaiter resumes when it ends, and gets its value
// or its error) or detached (an error escaping it goes to UnhandledErrors). Dropping a Task that is
// still running detaches it.
#include <coroutine>
#include <exception>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/core/unhandled_errors.h"

namespace platform {

template <class T = void>
class Task;

namespace detail {

// Detached tasks that are still running, so the end of a run can destroy them instead of
// leaking their frames.
struct DetachedTasks {
  static std::unordered_set<void*>& Roots() {
    static std::unordered_set<void*> roots;
    return roots;
  }
  static bool& ShuttingDown() {
    static bool shuttingDown = false;
    return shuttingDown;
  }
};

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool detached = false;
  bool observed = false;

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class Promise>
struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.detached) {
      if (p.error) UnhandledErrors::Report(p.error, "detached task");
      DetachedTasks::Roots().erase(h.address());
      h.destroy();
    }
    return std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

template <class T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  Task<void> get_return_object() noexcept;
  FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : _h(h) {}
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Release();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Task() { Release(); }

  bool IsDone() const { return !_h || _h.done(); }

  // Lets the task run on unobserved; an error escaping it is reported.
  void Detach() {
    if (!_h) return;
    if (_h.done()) {
      auto& p = _h.promise();
      if (p.error && !p.observed) UnhandledErrors::Report(p.error, "detached task");
      _h.destroy();
    } else if (detail::DetachedTasks::ShuttingDown()) {
      _h.destroy();  // takes the tasks it awaits down with it
    } else {
      _h.promise().detached = true;
      detail::DetachedTasks::Roots().insert(_h.address());
    }
    _h = {};
  }

  bool await_ready() const noexcept { return !_h || _h.done(); }
  void await_suspend(std::coroutine_handle<> awaiter) noexcept {
    _h.promise().continuation = awaiter;
  }
  T await_resume() {
    auto& p = _h.promise();
    p.observed = true;
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return std::move(*p.value);
  }

 private:
  void Release() { Detach(); }
  Handle _h;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// Ends every task still running (end of a run, tests): their frames are destroyed, never resumed.
// Waits registered with the scheduler must be cleared as well.
inline void DestroyRunningTasks() {
  detail::DetachedTasks::ShuttingDown() = true;
  auto& roots = detail::DetachedTasks::Roots();
  while (!roots.empty()) {
    void* address = *roots.begin();
    roots.erase(roots.begin());
    std::coroutine_handle<>::from_address(address).destroy();
  }
  detail::DetachedTasks::ShuttingDown() = false;
}

}  // namespace platform
