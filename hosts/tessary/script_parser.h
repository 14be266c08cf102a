#pragma once
// Reads a headless script: one command a line, '#' starts a comment (docs/command-line.md).
#include <cstddef>
#include <string>
#include <vector>

#include "hosts/tessary/script_command.h"

class ScriptParser {
 public:
  // Throws std::runtime_error "LABEL:LINE: what is wrong" for the first malformed line.
  static std::vector<ScriptCommand> Parse(const std::string& text, const std::string& label);
  // Reads and parses a script file of at most kMaxFileBytes; a larger or unreadable file is a
  // platform::IOError naming it (and the limit).
  static std::vector<ScriptCommand> ParseFile(const std::string& path);
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
};
