#pragma once
// Runs a headless script: one command a line, '#' starts a comment. Commands run at the input
// step of a frame; `wait` and `frames` let frames pass.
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

 private:
  // Runs one command; returns false when it made the script wait.
  bool Run(const Command& command);

  platform::Runtime& _runtime;
  std::vector<Command> _commands;
  std::string _label;
  size_t _next = 0;
  bool _finished = false;
  double _waitUntil = -1;
  long _framesLeft = 0;
};
