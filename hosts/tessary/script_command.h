#pragma once
// One command of a headless script, checked and with its numbers read when the script is parsed.
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/tessary/wait_condition.h"

struct ScriptCommand {
  enum class Kind {
    Wait,
    Frames,
    WaitFor,
    Call,
    Set,
    Dump,
    Quit,
    Focus,
    Tap,
    Drag,
    Back,
    Screenshot,
    Ad,
    Reload
  };

  Kind kind = Kind::Quit;
  int line = 0;
  std::vector<std::string> words;  // the command word and its fixed arguments
  std::string rest;                // the text after them: call's argument, set's value
  double seconds = 0;              // wait; wait-for's timeout
  int64_t frames = 0;              // frames
  float dx = 0, dy = 0;            // drag
  WaitCondition condition;         // wait-for
};
