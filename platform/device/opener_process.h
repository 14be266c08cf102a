#pragma once
// A program the desktop hands a file or an address to (an opener such as xdg-open): started
// directly, without a shell, its standard input from /dev/null and its standard output into our
// standard error, so it never mixes with an event log on standard output. Whether it started,
// and later how it ended, is polled without waiting. Main thread.
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

class OpenerProcess {
 public:
  enum class State { Running, Exited, Signalled, NotStarted };

  // Starts `words` (the program, then its arguments; PATH is searched for a program without a
  // '/'). NotStarted, with the errno, when it cannot be started.
  explicit OpenerProcess(const std::vector<std::string>& words);
  // One that has not ended is left to run on its own.
  ~OpenerProcess() = default;
  OpenerProcess(OpenerProcess&& other) noexcept;
  OpenerProcess& operator=(OpenerProcess&& other) noexcept;
  OpenerProcess(const OpenerProcess&) = delete;
  OpenerProcess& operator=(const OpenerProcess&) = delete;

  // Looks whether a running opener has ended (never blocks); the state after the look.
  State Poll();
  State GetState() const { return _state; }
  // The errno of a failed start, the exit status, or the signal number.
  int Code() const { return _code; }

 private:
  pid_t _pid = -1;
  State _state = State::NotStarted;
  int _code = 0;
};

}  // namespace platform
