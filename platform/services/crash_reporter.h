#pragma once
// Crash reporting: errors and messages with their stack traces, as JSON lines in the data folder
// (the local stand-in for a crash service) and as `crash_report` events.
#include <exception>
#include <mutex>
#include <string>

namespace platform {

class CrashReporter {
 public:
  static CrashReporter& Instance();

  // The report file never holds more than this: when a report takes it past, the oldest whole
  // lines are dropped until at most kReportFileTrimBytes remain (the newest reports stay).
  static constexpr size_t kMaxReportFileBytes = size_t{1} << 20;
  // Trimming lower than the limit keeps a full file from being rewritten for every report.
  static constexpr size_t kReportFileTrimBytes = kMaxReportFileBytes / 4 * 3;
  // Longest message or stack trace kept in one report, so one report always fits.
  static constexpr size_t kMaxReportFieldBytes = 64 * 1024;

  // "<data>/crash-reports.jsonl"; empty = event log only. The folder must exist. Set while a
  // runtime runs, it is forgotten when that runtime ends. Setting it removes what a trim killed
  // half way left beside it. Main thread.
  void SetReportFile(const std::string& path);
  std::string ReportFile() const;

  // The stack trace is the one a platform::Error captured when it was thrown; for any other
  // exception it is the stack of this call. Never throws: a failed write is logged instead.
  void ReportError(const std::exception& error) noexcept;
  // The same with a condition text that says what was going on (kept in the report).
  void ReportError(const std::exception& error, const std::string& condition) noexcept;
  void ReportMessage(const std::string& message, const std::string& stackTrace) noexcept;

 private:
  CrashReporter() = default;
  void Report(const char* kind, const std::string& type, const std::string& message,
              const std::string& stackTrace, const std::string& condition);
  void Append(const std::string& path, const std::string& line);
  // Opens `path` with `flags` and takes `lock` (flock) on the file that is under that name once
  // locked; -1 with errno on failure (EWOULDBLOCK for a busy LOCK_NB).
  static int OpenLocked(const std::string& path, int flags, int lock);
  // Removes the temporary files of trims that a kill cut short, unless a trim may be running.
  static void RemoveTrimLeftovers(const std::string& path);
  // Rewrites the open report file `fd` with only its newest lines, through a temporary file
  // renamed over `path`, so a reader never sees a torn line.
  void Trim(const std::string& path, int fd);

  mutable std::mutex _mutex;
  std::string _reportFile;
};

}  // namespace platform
