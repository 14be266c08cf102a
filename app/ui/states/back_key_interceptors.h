#pragma once
// Components that take the back key before the page stack does: an open side menu closes on it
// instead of the page under it being popped. The page stack controller asks them first, the
// newest first, and stops at the first that takes the key; it knows none of them. One list per
// run.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace UI::UIStates {

class BackKeyInterceptors {
 public:
  // Returns true when it took the key (and acted on it).
  using Interceptor = std::function<bool()>;

  // Removes its interceptor when destroyed (or when another registration is moved into it); safe
  // after the run's list has gone.
  class Registration {
   public:
    Registration() = default;
    ~Registration() { Reset(); }
    Registration(Registration&& other) noexcept;
    Registration& operator=(Registration&& other) noexcept;
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    void Reset();

   private:
    friend class BackKeyInterceptors;
    struct List;
    std::weak_ptr<List> _list;
    uint64_t _id = 0;
  };

  // Registers with the running run's list.
  static Registration Add(Interceptor interceptor);
  // Asks the running run's interceptors; false when none took the key (or none runs).
  static bool Intercept();

 private:
  std::shared_ptr<Registration::List> _list;
};

}  // namespace UI::UIStates
