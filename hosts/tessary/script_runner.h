#pragma once
// Runs a headless script (ScriptParser reads it). Commands run at the input step of a frame;
// `wait`, `frames` and `wait-for` let frames pass. Pointer commands feed the platform's input
// queue over several frames (press, moves, release) and the script goes on in the frame after
// the release, so what the input caused has run by then:
//   tap PATH            frame 1 press at the centre of the object's screen rectangle,
//                       frame 2 release there; the next command runs in frame 3
//   drag PATH DX DY     frame 1 press at the centre, frames 2..7 moves in equal steps to
//                       centre + (DX, DY) pixels (y up), frame 8 release there
//   back                the back key; the next command runs in the next frame
//   screenshot FILE     writes the frame as drawn at the end of this frame; next frame goes on
//   ad NETWORK FORMAT ACTION   drives the simulated ad network (load-ok, load-fail, close,
//                       reward, display-fail)
//   reload              asks the host for a new launch; the next command runs in the first frame
//                       of the new run (or of the same one, when the scene could not be read)
//   wait-for TIMEOUT CONDITION   tests the condition at once, then at the input step of every
//                       frame; the next command runs in the frame where it holds. TIMEOUT is wall
//                       time on either clock; running out of it is a script error.
// A command that fails writes an `error` event and the script goes on; Errors() counts them.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosts/tessary/event_watch.h"
#include "hosts/tessary/script_command.h"

namespace platform {
class Runtime;
class ScreenObject;
}  // namespace platform

class ScriptRunner {
 public:
  // The watch that event conditions need, or null when the script has none. Make it before
  // anything the script may wait for can be written (records from then on count), and hand it
  // to the runner; without one the runner makes its own.
  static std::unique_ptr<EventWatch> WatchFor(const std::vector<ScriptCommand>& commands);

  ScriptRunner(std::vector<ScriptCommand> commands, std::string label,
               std::unique_ptr<EventWatch> watch);
  // The run the commands act on; again after each new launch, where the script goes on.
  void Attach(platform::Runtime& runtime);
  // Before the run it acts on ends: a `wait` under way goes on in the next run (whose time starts
  // at 0) for as long as it had left.
  void Detach();
  // Called at the input step of every frame.
  void OnFrame();
  bool Finished() const { return _finished; }
  // The script ended with `quit` (a window stays open after a script that just ends).
  bool QuitRequested() const { return _quit; }
  // `reload` ran since the last call: the host starts the run anew, then attaches the new one.
  bool TakeReloadRequest() { return std::exchange(_reloadRequested, false); }
  // Between two launches: what the run before wrote no longer counts for `wait-for`.
  void DropRecords() {
    if (_watch) _watch->DropAll();
  }
  // Failed commands and timed-out waits so far.
  int Errors() const { return _errors; }
  // One more error that the host found on the script's behalf (a `reload` that failed).
  void CountError() { ++_errors; }

  // Where `ad NETWORK FORMAT ACTION` goes; without one the command is an error.
  using AdCommand = std::function<void(const std::string& network, const std::string& format,
                                       const std::string& action)>;
  void SetAdCommand(AdCommand command) { _adCommand = std::move(command); }

  // Frames over which `drag` moves the pointer.
  static constexpr int kDragSteps = 6;

 private:
  using WallClock = std::chrono::steady_clock;

  // Lets frames pass for what made the script wait; true when the script may go on now.
  bool Waited();
  // Runs one command; returns false when it made the script wait.
  bool Run(const ScriptCommand& command);
  bool StartWait(const ScriptCommand& command);
  bool StartFrames(const ScriptCommand& command);
  bool StartWaitFor(const ScriptCommand& command);
  // Tests the running wait-for; true once it holds or has timed out.
  bool WaitForDone();
  bool RunAd(const ScriptCommand& command);
  bool RunScreenshot(const ScriptCommand& command);
  bool RunPointer(const ScriptCommand& command, platform::ScreenObject& object);
  bool RunDump(const ScriptCommand& command, platform::ScreenObject& object);
  bool RunMember(const ScriptCommand& command, platform::ScreenObject& object);
  // Writes the `error` event of a failed command; `why` gets the command's place in front.
  void Fail(const ScriptCommand& command, const std::string& why);
  // The same with a message that names the place already.
  void Report(const std::string& message);
  std::string Where(const ScriptCommand& command) const;

  platform::Runtime* _runtime = nullptr;
  std::vector<ScriptCommand> _commands;
  std::string _label;
  std::unique_ptr<EventWatch> _watch;
  size_t _next = 0;
  bool _finished = false;
  bool _quit = false;
  bool _reloadRequested = false;
  int _errors = 0;
  // Input still to feed, one entry per frame.
  std::deque<std::function<void()>> _pendingInput;
  AdCommand _adCommand;
  double _waitUntil = -1;
  double _waitLeft = -1;  // between two runs
  int64_t _framesLeft = 0;
  // The running wait-for, and when it times out.
  const ScriptCommand* _waitFor = nullptr;
  WallClock::time_point _waitForDeadline;
  std::string _waitForLastSeen;  // why the state did not match last time
};
