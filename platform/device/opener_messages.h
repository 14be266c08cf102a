#pragma once
// The texts the desktop shows, as the system would, when what it handed a file or an address to
// failed: the opener could not be started, ended with an exit status other than 0, or was
// stopped by a signal. In the device's language (English, Russian, German, Indonesian,
// Portuguese or Spanish; English for any other).
#include <string>

namespace platform {

class OpenerMessages {
 public:
  enum class Failure { NotStarted, ExitStatus, Signal };

  // `target` is the file name or the address; `program` the opener's first word; `code` the
  // errno of the failed start, the exit status or the signal number.
  static std::string Text(const std::string& languageName, Failure failure,
                          const std::string& target, const std::string& program, int code);
};

}  // namespace platform
