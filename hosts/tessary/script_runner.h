#pragma once
// Runs a headless script: one command a line, '#' starts a comment. Commands run at the input
// step of a frame; `wait` and `frames` let frames pass. Pointer commands feed the platform's
// input queue over several frames (press, moves, release) and the script goes on in the frame
// after the release, so what the input caused has run by then:
//   tap PATH            frame 1 press at the centre of the object's screen rectangle,
//                       frame 2 release there; the next command runs in frame 3
//   drag PATH DX DY     frame 1 press at the centre, frames 2..7 moves in equal steps to
//                       centre + (DX, DY) pixels (y up), frame 8 release there
//   back                the back key; the next command runs in the next frame
//   screenshot FILE     writes the frame as drawn at the end of this frame; next frame goes on
//   ad NETWORK FORMAT ACTION   drives the simulated ad network (load-ok, load-fail, close,
//                       reward, display-fail)
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Runtime;
}

class ScriptRunner {
 public:
  struct Command {
    int line;
    std::vector<std::string> words;
    std::string rest;  // the text after the command word and its fixed arguments
  };

  // Parses the file; throws std::runtime_error "FILE:LINE: ..." on a bad command.
  static std::vector<Command> Parse(const std::string& text, const std::string& label);

  ScriptRunner(platform::Runtime& runtime, std::vector<Command> commands, std::string label);
  // Called at the input step of every frame.
  void OnFrame();
  bool Finished() const { return _finished; }
  // The script ended with `quit` (a window stays open after a script that just ends).
  bool QuitRequested() const { return _quit; }

  // Where `ad NETWORK FORMAT ACTION` goes; without one the command is an error event.
  using AdCommand = std::function<void(const std::string& network, const std::string& format,
                                       const std::string& action)>;
  void SetAdCommand(AdCommand command) { _adCommand = std::move(command); }

  // Frames over which `drag` moves the pointer.
  static constexpr int kDragSteps = 6;

 private:
  // Runs one command; returns false when it made the script wait.
  bool Run(const Command& command);

  platform::Runtime& _runtime;
  std::vector<Command> _commands;
  std::string _label;
  size_t _next = 0;
  bool _finished = false;
  bool _quit = false;
  // Input still to feed, one entry per frame.
  std::deque<std::function<void()>> _pendingInput;
  AdCommand _adCommand;
  double _waitUntil = -1;
  long _framesLeft = 0;
};
