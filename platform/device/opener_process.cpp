/*
 * Starts a program with posix_spawnp and follows it to its end with a non-blocking waitpid. The
 * constructor leaves the object either Running with a process id or NotStarted with an error
 * number; Poll moves Running to a final state once and then keeps returning that state. Moving
 * hands the process id over, so the emptied object no longer waits for the child.
 */
#include "platform/device/opener_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

extern char** environ;

namespace platform {

OpenerProcess::OpenerProcess(const std::vector<std::string>& words) {
  if (words.empty()) {
    _code = ENOENT;
    return;
  }
  // argv needs writable strings, so it points into these copies, which must outlive the spawn
  // call.
  std::vector<std::string> copies = words;
  std::vector<char*> argv;
  for (auto& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  int rc = posix_spawnp(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The error number is the return value here, not errno.
  if (rc != 0) {
    _pid = -1;
    _code = rc;
    return;
  }
  _state = State::Running;
}

OpenerProcess::OpenerProcess(OpenerProcess&& other) noexcept
    : _pid(std::exchange(other._pid, -1)),
      _state(std::exchange(other._state, State::NotStarted)),
      _code(other._code) {}

OpenerProcess& OpenerProcess::operator=(OpenerProcess&& other) noexcept {
  _pid = std::exchange(other._pid, -1);
  _state = std::exchange(other._state, State::NotStarted);
  _code = other._code;
  return *this;
}

OpenerProcess::State OpenerProcess::Poll() {
  // After the end _pid is -1, and waitpid would take that as a request to reap any child.
  if (_state != State::Running) return _state;
  int status = 0;
  pid_t ended = ::waitpid(_pid, &status, WNOHANG);
  if (ended == 0) return _state;
  if (ended < 0) {
    // Reaped by someone else (a handler that waits for any child): how it ended is lost.
    if (errno == EINTR) return _state;
    _state = State::Exited;
    _code = 0;
  } else if (WIFEXITED(status)) {
    _state = State::Exited;
    _code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    _state = State::Signalled;
    _code = WTERMSIG(status);
  } else {
    return _state;  // stopped or continued: still there
  }
  _pid = -1;
  return _state;
}

}  // namespace platform
