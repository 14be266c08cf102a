#include "platform/services/crash_reporter.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"

namespace platform {

namespace {

// ISO 8601 in UTC with milliseconds, e.g. "2024-05-01T12:30:45.123Z".
std::string UtcTimestamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
  char text[48];
  std::snprintf(text, sizeof text, "%s.%03dZ", date, static_cast<int>(milliseconds % 1000));
  return text;
}

// The reporter is the last resort of error handling, so its own failure may only be logged.
void LogFailure(const std::string& reason) noexcept {
  try {
    Log::Error(reason);
  } catch (...) {
  }
}

}  // namespace

CrashReporter& CrashReporter::Instance() {
  static CrashReporter reporter;
  return reporter;
}

void CrashReporter::SetReportFile(const std::string& path) {
  std::lock_guard lock(_mutex);
  _reportFile = path;
}

std::string CrashReporter::ReportFile() const {
  std::lock_guard lock(_mutex);
  return _reportFile;
}

void CrashReporter::ReportError(const std::exception& error) noexcept {
  ReportError(error, "");
}

void CrashReporter::ReportError(const std::exception& error,
                                const std::string& condition) noexcept {
  try {
    if (auto* platformError = dynamic_cast<const Error*>(&error)) {
      Report("error", platformError->TypeName(), error.what(), platformError->StackTrace(),
             condition);
    } else {
      // The throw site is lost for foreign exceptions; the reporting site is the best left.
      Report("error", "exception", error.what(), CurrentStackTrace(2), condition);
    }
  } catch (const std::exception& failure) {
    LogFailure(std::string("crash report failed: ") + failure.what());
  } catch (...) {
    LogFailure("crash report failed");
  }
}

void CrashReporter::ReportMessage(const std::string& message,
                                  const std::string& stackTrace) noexcept {
  try {
    Report("message", "message", message, stackTrace, "");
  } catch (const std::exception& failure) {
    LogFailure(std::string("crash report failed: ") + failure.what());
  } catch (...) {
    LogFailure("crash report failed");
  }
}

void CrashReporter::Report(const char* kind, const std::string& type, const std::string& message,
                           const std::string& stackTrace, const std::string& condition) {
  nlohmann::json event = {{"kind", kind}, {"type", type}, {"message", message}};
  if (!condition.empty()) event["condition"] = condition;
  EventLog::Instance().Write("crash_report", event);
  std::string path = ReportFile();
  if (path.empty()) return;
  nlohmann::ordered_json record = {{"time", UtcTimestamp()},
                                   {"kind", kind},
                                   {"type", type},
                                   {"message", message},
                                   {"stackTrace", stackTrace}};
  if (!condition.empty()) record["condition"] = condition;
  // Error texts often carry file names in no particular encoding; never lose a report to that.
  Append(path,
         record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n');
}

void CrashReporter::Append(const std::string& path, const std::string& line) {
  std::lock_guard lock(_mutex);
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    int openError = errno;
    LogFailure("crash report not written to '" + path + "': " + std::strerror(openError));
    return;
  }
  // One write per line, so reports of concurrent processes do not interleave.
  size_t written = 0;
  while (written < line.size()) {
    ssize_t count = ::write(fd, line.data() + written, line.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      int writeError = count < 0 ? errno : EIO;
      LogFailure("crash report not written to '" + path + "': " + std::strerror(writeError));
      break;
    }
    written += static_cast<size_t>(count);
  }
  ::close(fd);
}

}  // namespace platform
