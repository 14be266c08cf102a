#pragma once
// Work handed to the main thread for one owner, run there only while that owner lives.
//
// Which thread owns what:
// - main thread: the owner and its HandOff (made and destroyed there), the liveness flag (set
//   false by ~HandOff, read by each handed-over function just before it would run), and every
//   function handed over (it runs at frame step 3, in posting order, or is dropped unrun);
// - any thread: copying a Link and Link::Post. A Link holds only the shared flag, never the
//   owner, so an SDK thread can keep one in a listener that outlives the owner.
// The check is made on the main thread, in the same thread that destroys the owner, so there is
// no window between "still alive" and "runs": work handed over for an owner destroyed before
// the drain does not run. A HandOff belongs to the run it was made in: its work goes to that
// runtime's queue, so work posted after that run ended is dropped, never run by a later one.
#include <functional>
#include <memory>

namespace platform {

class HandOff {
 public:
  // The copyable end for other threads: capture it (with the owner's `this`) in a listener
  // that runs elsewhere, and hand the work over through it.
  class Link {
   public:
    // Any thread: runs `fn` on the main thread at the next drain if the owner still lives then.
    void Post(std::function<void()> fn) const;
    // Main thread only: whether the owner still lives (a coroutine resumed after a wait asks).
    bool OwnerAlive() const;

   private:
    friend class HandOff;
    struct State;
    explicit Link(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
  };

  HandOff();
  // Drops the work still waiting for this owner.
  ~HandOff();
  HandOff(const HandOff&) = delete;
  HandOff& operator=(const HandOff&) = delete;

  Link GetLink() const { return Link(_state); }
  // Main thread: hands `fn` over to the next drain (a deferred call that dies with the owner).
  void Post(std::function<void()> fn) const { GetLink().Post(std::move(fn)); }

 private:
  std::shared_ptr<Link::State> _state;
};

}  // namespace platform
