#pragma once
// Reads a headless script: one command a line, '#' starts a comment (docs/command-line.md).
#include <string>
#include <vector>

#include "hosts/tessary/script_command.h"

class ScriptParser {
 public:
  // Throws std::runtime_error "LABEL:LINE: what is wrong" for the first malformed line.
  static std::vector<ScriptCommand> Parse(const std::string& text, const std::string& label);
};
