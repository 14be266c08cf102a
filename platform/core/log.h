#pragma once
// The platform log: information and error lines, each also written to the event log.
#include <string>

namespace platform {

class Log {
 public:
  static void Info(const std::string& text);
  static void Error(const std::string& text);
  // Quiet mode keeps log lines out of stderr (tests that expect errors); the event log still
  // gets every line.
  static void SetQuiet(bool quiet);
};

}  // namespace platform
