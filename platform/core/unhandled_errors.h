#pragma once
// Where errors go that nothing else catches: a detached task, a lifecycle hook, a listener.
#include <exception>
#include <functional>
#include <string>

namespace platform {

class UnhandledErrors {
 public:
  using Handler = std::function<void(std::exception_ptr, const std::string& where)>;
  // Default: an error log line and an `error` event with the type and message.
  static void Report(std::exception_ptr error, const std::string& where);
  static void SetHandler(Handler handler);  // empty restores the default
  // Type name and message of any exception, for logs.
  static std::pair<std::string, std::string> Describe(std::exception_ptr error);
};

}  // namespace platform
