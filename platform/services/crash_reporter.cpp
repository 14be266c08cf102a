#include "platform/services/crash_reporter.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"

namespace platform {

namespace {

// A trim's temporary file: the report file's name, this, and mkostemp's unique characters.
constexpr const char* kTrimSuffix = ".trim-";
constexpr size_t kTrimUniqueChars = 6;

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

// A message or stack trace cut to the field limit, marked as cut.
std::string Bounded(const std::string& text) {
  if (text.size() <= CrashReporter::kMaxReportFieldBytes) return text;
  return text.substr(0, CrashReporter::kMaxReportFieldBytes) + " [cut]";
}

bool WriteAll(int fd, const std::string& data) {
  size_t written = 0;
  while (written < data.size()) {
    ssize_t count = ::write(fd, data.data() + written, data.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = EIO;
      return false;
    }
    written += static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

CrashReporter& CrashReporter::Instance() {
  static CrashReporter reporter;
  return reporter;
}

namespace {
// Set with a runtime running, the report file is that run's: its end forgets the file, so a
// later run writes no report into the folder of the one before.
struct ReportFileOfRun {
  ~ReportFileOfRun() { CrashReporter::Instance().SetReportFile(""); }
};
}  // namespace

void CrashReporter::SetReportFile(const std::string& path) {
  {
    std::lock_guard lock(_mutex);
    _reportFile = path;
  }
  if (!path.empty()) RemoveTrimLeftovers(path);
  auto* context = RunContext::Running();
  if (!path.empty() && context && context->slots) context->slots->Get<ReportFileOfRun>();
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
                                   {"message", Bounded(message)},
                                   {"stackTrace", Bounded(stackTrace)}};
  if (!condition.empty()) record["condition"] = condition;
  // Error texts often carry file names in no particular encoding; never lose a report to that.
  Append(path,
         record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n');
}

int CrashReporter::OpenLocked(const std::string& path, int flags, int lock) {
  int fd = -1;
  // Another process may have trimmed (replaced) the file between our open and our lock: what we
  // do goes to the file that is under the name once we hold its lock.
  for (int attempt = 0; attempt < 8; ++attempt) {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat opened {
    }, named{};
    if (::flock(fd, lock) == 0 && ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
      return fd;
    int lockError = errno;
    ::close(fd);
    if (lockError == EWOULDBLOCK) {
      errno = lockError;
      return -1;
    }
  }
  return -1;
}

void CrashReporter::RemoveTrimLeftovers(const std::string& path) {
  // A trim writes "<file>.trim-XXXXXX" while it holds the report file's lock, so with the lock
  // held here no trim is under way and any such file is a killed one's. A lock that is busy
  // means another process is writing now: the next start removes what is left.
  int fd = OpenLocked(path, O_RDONLY, LOCK_EX | LOCK_NB);
  if (fd < 0 && errno != ENOENT) return;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTrimSuffix;
  std::vector<std::string> leftovers;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name.size() == prefix.size() + kTrimUniqueChars && name.starts_with(prefix))
        leftovers.emplace_back(name);
    }
    ::closedir(dir);
  }
  for (const auto& name : leftovers) {
    std::string file = (slash == std::string::npos ? "" : folder) + name;
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
      LogFailure("crash report trim left '" + file + "': " + std::strerror(errno));
  }
  if (fd >= 0) ::close(fd);
}

void CrashReporter::Append(const std::string& path, const std::string& line) {
  std::lock_guard lock(_mutex);
  int fd = OpenLocked(path, O_RDWR | O_APPEND | O_CREAT, LOCK_EX);
  if (fd < 0) {
    int openError = errno;
    LogFailure("crash report not written to '" + path + "': " + std::strerror(openError));
    return;
  }
  // One write per line, so reports of concurrent processes do not interleave.
  if (!WriteAll(fd, line)) {
    int writeError = errno;
    LogFailure("crash report not written to '" + path + "': " + std::strerror(writeError));
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) > kMaxReportFileBytes)
    Trim(path, fd);
  ::close(fd);  // releases the lock
}

void CrashReporter::Trim(const std::string& path, int fd) {
  std::string text;
  char buffer[64 * 1024];
  if (::lseek(fd, 0, SEEK_SET) < 0) return;
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      LogFailure("crash reports not trimmed in '" + path + "': " + std::strerror(errno));
      return;
    }
    if (count == 0) break;
    text.append(buffer, static_cast<size_t>(count));
  }
  // Keep from the first line start that leaves at most the trim size; a torn last line (a
  // write that failed half way) is dropped with the rest of the old ones if it is older.
  size_t from = text.size() > kReportFileTrimBytes ? text.size() - kReportFileTrimBytes : 0;
  if (from > 0) {
    size_t newline = text.find('\n', from - 1);
    from = newline == std::string::npos ? text.size() : newline + 1;
  }
  std::string temporary = path + kTrimSuffix + std::string(kTrimUniqueChars, 'X');
  int out = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) {
    LogFailure("crash reports not trimmed in '" + path + "': " + std::strerror(errno));
    return;
  }
  bool written = WriteAll(out, text.substr(from)) && ::fchmod(out, 0644) == 0;
  int writeError = errno;
  written = ::close(out) == 0 && written;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    if (written) writeError = errno;
    ::unlink(temporary.c_str());
    LogFailure("crash reports not trimmed in '" + path + "': " + std::strerror(writeError));
  }
}

}  // namespace platform
