/*
 * Turns an exception nobody caught into a report: an installed handler takes it whole, otherwise
 * Describe words it for the log and the event log.
 */
#include "platform/core/unhandled_errors.h"

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"

namespace platform {

namespace {
// Being local to the function, the handler is constructed on first use, whichever file's static
// initialisation asks for it.
UnhandledErrors::Handler& CurrentHandler() {
  static UnhandledErrors::Handler handler;
  return handler;
}
}  // namespace

std::pair<std::string, std::string> UnhandledErrors::Describe(std::exception_ptr error) {
  try {
    // Rethrowing is how the type is recovered; `error` must not be null.
    std::rethrow_exception(error);
  } catch (const platform::Error& e) {
    return {e.TypeName(), e.what()};
  } catch (const std::exception& e) {
    return {"exception", e.what()};
  } catch (...) {
    return {"unknown", "unknown error"};
  }
}

void UnhandledErrors::Report(std::exception_ptr error, const std::string& where) {
  if (auto& handler = CurrentHandler()) {
    handler(error, where);
    return;
  }
  auto [type, message] = Describe(error);
  // "exception", "bad size" and "Start" give "exception: bad size (in Start)".
  Log::Error(type + ": " + message + (where.empty() ? "" : " (in " + where + ")"));
  EventLog::Instance().Write("error", {{"type", type}, {"message", message}, {"where", where}});
}

void UnhandledErrors::SetHandler(Handler handler) {
  CurrentHandler() = std::move(handler);
}

}  // namespace platform
