#pragma once
// One thing `tessary-tools check` found in an add-on's sources or a catalogue: the file it is
// about (as the user named its folder) and what is wrong, in a sentence. A warning is shown but
// does not fail the check (the game would still take the pack).
#include <string>

namespace EditorScripts::AddonPageScripts {

struct ContentFinding {
  std::string file;
  std::string message;
  bool warning = false;

  // "FILE: MESSAGE", one line ("FILE: warning: MESSAGE" for a warning).
  std::string Text() const { return file + ": " + (warning ? "warning: " : "") + message; }
};

}  // namespace EditorScripts::AddonPageScripts
