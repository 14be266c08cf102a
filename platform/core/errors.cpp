/*
 * Builds the errors the platform throws. Constructing an Error records the call stack as text, and
 * ThrowFileError turns an errno value into one of the derived types. Stack frames are demangled
 * where possible and otherwise kept as raw text, so a trace is still produced when symbol names
 * cannot be resolved.
 */
#include "platform/core/errors.h"

#include <cxxabi.h>
#include <errno.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr int kMaxStackFrames = 64;

// backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; demangle the middle when we can.
std::string DemangleFrame(const char* frame) {
  std::string text(frame);
  auto open = text.find('(');
  auto plus = text.find('+', open == std::string::npos ? 0 : open);
  // A frame without a symbol name, such as "app(+0x12)", has the plus right after the parenthesis
  // and is returned unchanged.
  if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return text;
  std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  if (status != 0 || !demangled) return text;
  return text.substr(0, open + 1) + demangled.get() + text.substr(plus);
}

}  // namespace

std::string CurrentStackTrace(int skipFrames) {
  void* frames[kMaxStackFrames];
  int count = backtrace(frames, kMaxStackFrames);
  // backtrace_symbols returns one malloc block holding both the pointers and the strings, so a
  // single free releases everything.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  std::string out;
  for (int i = skipFrames; i < count; ++i) {
    out += "  at ";
    out += symbols ? DemangleFrame(symbols.get()[i]) : std::string("?");
    out += '\n';
  }
  return out;
}

// Frame 0 is CurrentStackTrace and frame 1 this constructor when neither is inlined, so the trace
// opens with whatever constructs the Error.
Error::Error(const std::string& message)
    : std::runtime_error(message), _stackTrace(CurrentStackTrace(2)) {}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(const std::string& paramName,
                                                 const std::string& message)
    : ArgumentError(message + " (Parameter '" + paramName + "')"), _paramName(paramName) {}

void ThrowFileError(int errorNumber, const std::string& what, const std::string& path) {
  std::string message = what + " '" + path + "': " + std::strerror(errorNumber);
  switch (errorNumber) {
    case ENOENT:
      throw DirectoryNotFoundError(message);
    case ENOTDIR:
      throw DirectoryNotFoundError(message);
    case ENAMETOOLONG:
      throw PathTooLongError(message);
    case ENOSPC:
    case EDQUOT:
      throw DiskFullError(message);
    case EACCES:
    case EPERM:
    case EROFS:
      throw AccessDeniedError(message);
    default:
      throw IOError(message);
  }
}

}  // namespace platform
