#pragma once
// One thing the import check found in an add-on file: a refusal (the game would not take the
// file, so nothing of it is imported) or a warning. `rule` is the short name of the rule it
// broke, as docs/content-tools.md lists them.
#include <string>

namespace EditorScripts::AddonPageScripts {

struct ImportFinding {
  enum class Severity { Refusal, Warning };

  Severity severity = Severity::Refusal;
  std::string rule;     // "header-uuid"
  std::string where;    // the file, or the place inside it: "a.mcaddon/b.mcpack/manifest.json"
  std::string message;  // what is wrong, in a sentence without the place

  // "WHERE: MESSAGE [rule RULE]", one line.
  std::string Text() const { return where + ": " + message + " [rule " + rule + "]"; }
  bool IsRefusal() const { return severity == Severity::Refusal; }
};

}  // namespace EditorScripts::AddonPageScripts
