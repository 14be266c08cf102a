// Crash reports as JSON lines in a real file, and their events.
#include "platform/services/crash_reporter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "tests/fixtures/temp_dir.h"

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Out of line, so the captured stack has a frame of its own to show.
[[gnu::noinline]] void ThrowDiskFull() {
  throw DiskFullError("no space left for 'addon.mcaddon'");
}

// The reporter and the event log are process-wide singletons, so SetUp points both at this test
// and TearDown releases them before the members they use are destroyed. A test then sees each
// report from two sides: the lines read back from the real file, and the event records collected
// in `_events`.
class CrashReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _folder = _dir.Path();
    _reportFile = _folder + "/crash-reports.jsonl";
    CrashReporter::Instance().SetReportFile(_reportFile);
    // The observer holds a raw `this`, so it must not outlive the fixture; that is why TearDown
    // replaces it.
    EventLog::Instance().SetObserver([this](const json& record) { _events.push_back(record); });
  }
  void TearDown() override {
    CrashReporter::Instance().SetReportFile("");
    EventLog::Instance().SetObserver(nullptr);
    // Restored here and not in the test that silences the log, so that a failed assertion cannot
    // leave it quiet for later tests.
    Log::SetQuiet(false);
  }

  // Reads the file afresh on each call. A file that does not exist gives an empty vector, because
  // the stream fails to open and getline stops at once.
  std::vector<std::string> Lines() const {
    std::ifstream in(_reportFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Keeps the order in which the records arrived, so the i-th match belongs to the i-th report.
  // The records are const here, and operator[] on a const json needs the key to exist.
  std::vector<json> Events(const std::string& name) const {
    std::vector<json> found;
    for (const json& record : _events) {
      if (record["event"] == name) found.push_back(record);
    }
    return found;
  }

  tessary_test::TempDir _dir;
  std::string _folder;
  std::string _reportFile;
  std::vector<json> _events;
};

TEST_F(CrashReporterTest, ReportsAreAppendedAsJsonLinesAndLoggedWithoutTheirStack) {
  // A line from an earlier run stays.
  std::ofstream(_reportFile) << "{\"earlier\":true}\n";

  struct Case {
    const char* name;
    // Reports, and returns the stack trace the line must carry (nullopt: any non-empty one).
    std::function<std::optional<std::string>()> report;
    json expected;  // kind, type, message, and condition when there is one
  };
  const Case cases[] = {
      {"platform error",
       []() -> std::optional<std::string> {
         try {
           ThrowDiskFull();
         } catch (const DiskFullError& error) {
           CrashReporter::Instance().ReportError(error);
           // The error carries its own trace, so the line can be held to exactly that text.
           return error.StackTrace();
         }
         return "not thrown";
       },
       {{"kind", "error"},
        {"type", "DiskFullError"},
        {"message", "no space left for 'addon.mcaddon'"}}},
      {"foreign exception",
       []() -> std::optional<std::string> {
         // Not a platform error, so the expected type is the plain "exception", and nullopt says
         // that the trace text cannot be known beforehand.
         CrashReporter::Instance().ReportError(std::out_of_range("index 7"));
         return std::nullopt;
       },
       {{"kind", "error"}, {"type", "exception"}, {"message", "index 7"}}},
      {"exception with a condition",
       []() -> std::optional<std::string> {
         // The text of a bare std::exception depends on the standard library, so the expected
         // message below asks what() for it.
         CrashReporter::Instance().ReportError(std::exception(), "UnavailableOther");
         return std::nullopt;
       },
       {{"kind", "error"},
        {"type", "exception"},
        {"message", std::exception().what()},
        {"condition", "UnavailableOther"}}},
      {"message with a stack-trace text",
       []() -> std::optional<std::string> {
         // Quotes, a newline and a backslash must be escaped: written raw, the newline would split
         // the report into two lines.
         CrashReporter::Instance().ReportMessage("Not Found \"x\"", "ProtocolError\n  at \\load");
         return "ProtocolError\n  at \\load";
       },
       {{"kind", "message"}, {"type", "message"}, {"message", "Not Found \"x\""}}},
  };
  std::vector<std::optional<std::string>> traces;
  // Runs the cases in array order, which is what lets the loop below pair events[i] and lines[i +
  // 1] with cases[i].
  for (const Case& c : cases) traces.push_back(c.report());

  std::vector<std::string> lines = Lines();
  // One line per case plus the earlier one. It is an ASSERT because the loop indexes by these
  // counts.
  ASSERT_EQ(lines.size(), std::size(cases) + 1);
  EXPECT_EQ(lines[0], "{\"earlier\":true}");
  std::vector<json> events = Events("crash_report");
  ASSERT_EQ(events.size(), std::size(cases));
  // regex_match has to cover the whole text, so a time without milliseconds or with an offset in
  // place of Z fails.
  const std::regex isoUtc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    json line = json::parse(lines[i + 1]);
    for (auto& [field, value] : cases[i].expected.items()) {
      EXPECT_EQ(line[field], value) << field;
      EXPECT_EQ(events[i][field], value) << field;
    }
    // The loop above visits expected fields only, so it would not notice a condition written for a
    // report that had none.
    EXPECT_EQ(line.contains("condition"), cases[i].expected.contains("condition"));
    EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), isoUtc)) << line["time"];
    std::string trace = line["stackTrace"];
    EXPECT_FALSE(trace.empty());
    if (traces[i]) {
      EXPECT_EQ(trace, *traces[i]);
    }
    EXPECT_FALSE(events[i].contains("stackTrace"));
  }
}

TEST_F(CrashReporterTest, TextThatIsNotUtf8StillMakesOneReadableLine) {
  // The bytes 0xff and 0xfe never occur in UTF-8, and nlohmann's default dump throws on them. Only
  // the end of the message is checked, so how the bad bytes are replaced stays open.
  CrashReporter::Instance().ReportError(IOError("cannot open '\xff\xfe.mcaddon'"));
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  json line = json::parse(lines[0]);
  EXPECT_NE(line["message"].get<std::string>().find(".mcaddon'"), std::string::npos);
}

TEST_F(CrashReporterTest, AFailedWriteIsLoggedAndNeverThrown) {
  // The folder "missing" is never created, so the file cannot be opened.
  const std::string unwritable = _folder + "/missing/crash-reports.jsonl";
  CrashReporter::Instance().SetReportFile(unwritable);
  Log::SetQuiet(true);  // the error line below is expected

  EXPECT_NO_THROW(CrashReporter::Instance().ReportMessage("lost", "trace"));

  // The event does not depend on the file: it is recorded even though the line was lost.
  EXPECT_EQ(Events("crash_report").size(), 1u);
  bool logged = false;
  for (const json& log : Events("log")) {
    logged |= log["level"] == "error" &&
              log["text"].get<std::string>().find(unwritable) != std::string::npos;
  }
  EXPECT_TRUE(logged) << "no error log line naming " << unwritable;
}

// The report file set during a run is that run's: a later run writes nothing into it.
TEST_F(CrashReporterTest, TheReportFileOfARunIsForgottenWhenItEnds) {
  ManualClock clock{60};
  {
    Runtime run(clock);
    // Set again inside the run, because the path that SetUp gave was set before this runtime
    // existed.
    CrashReporter::Instance().SetReportFile(_reportFile);
    CrashReporter::Instance().ReportMessage("in the run", "trace");
  }
  EXPECT_EQ(CrashReporter::Instance().ReportFile(), "");
  Runtime next(clock);
  CrashReporter::Instance().ReportMessage("in the next run", "trace");
  // The second report adds no line here but does count as an event, since the observer stays in
  // place across both runs.
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NE(Lines()[0].find("in the run"), std::string::npos);
  EXPECT_EQ(Events("crash_report").size(), 2u);
}

TEST_F(CrashReporterTest, WithoutAReportFileOnlyTheEventIsWritten) {
  CrashReporter::Instance().SetReportFile("");
  CrashReporter::Instance().ReportMessage("only an event", "trace");
  EXPECT_EQ(Events("crash_report").size(), 1u);
  // SetUp only names a path in this folder, so an entry found here would be one the reporter had
  // created.
  EXPECT_TRUE(fs::is_empty(_folder));
}

TEST_F(CrashReporterTest, TheFileKeepsTheNewestWholeReportsWithinItsLimit) {
  const std::string padding(1000, 'p');
  const int count = 3000;  // about three times the limit
  for (int i = 0; i < count; ++i)
    CrashReporter::Instance().ReportMessage("report " + std::to_string(i) + " " + padding, "");
  // One report far beyond the field limit still leaves a whole, bounded line.
  CrashReporter::Instance().ReportMessage(std::string(1 << 20, 'b'), "");
  EXPECT_LE(fs::file_size(_reportFile), CrashReporter::kMaxReportFileBytes);
  auto lines = Lines();
  // Guards against a trim that meets the size limit by dropping nearly everything.
  ASSERT_GT(lines.size(), 100u);
  std::vector<int> numbers;
  // Stops before the last line, which is the oversized report and carries no number.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    json record = json::parse(lines[i]);  // throws on a torn line
    std::string message = record["message"];
    // The text after "report " starts with the number, and stoi stops at the space before the
    // padding: "report 2999 ppp" gives 2999.
    numbers.push_back(std::stoi(message.substr(std::string("report ").size())));
  }
  // The newest ones, without a gap, up to the very last.
  EXPECT_EQ(numbers.back(), count - 1);
  // Together with the check on the last number, this proves an unbroken tail: 2997, 2998, 2999
  // passes, while 2997, 2999 fails.
  for (size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
  json last = json::parse(lines.back());
  // A shortened message may exceed the field limit by at most 15 bytes.
  EXPECT_LT(last["message"].get<std::string>().size(), CrashReporter::kMaxReportFieldBytes + 16);
  for (auto& entry : fs::directory_iterator(_folder))
    EXPECT_EQ(entry.path().filename(), "crash-reports.jsonl") << "no temporary file is left";
}

TEST_F(CrashReporterTest, ATrimCutShortByAKillIsRemovedAtTheNextStart) {
  auto write = [](const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  const std::string leftover = _reportFile + ".trim-a1B2c3";
  // Each name differs from a leftover in one way: seven characters after ".trim-" instead of six,
  // another report file's name, or no ".trim-" part.
  const std::string kept[] = {_reportFile + ".trim-longer1", _folder + "/other.jsonl.trim-abcdef",
                              _folder + "/crash-reports.jsonl.bak"};
  const std::string line = R"({"kind":"message","message":"before the kill"})";
  auto stage = [&] {
    write(_reportFile, line + "\n");
    write(leftover, R"({"kind":"mess)");  // what the killed trim had written
    for (const auto& name : kept) write(name, "x");
  };

  // Another process holds the file's lock (a trim of its own may be under way): nothing goes.
  stage();
  int other = ::open(_reportFile.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // flock locks belong to the open file description, so this second open conflicts with the
  // reporter's own, just as one in another process would.
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  // Must return without waiting for the lock: this same thread releases it only at the close
  // below, so a blocking wait would hang.
  CrashReporter::Instance().SetReportFile(_reportFile);
  EXPECT_TRUE(fs::exists(leftover));
  ::close(other);

  // The next start, with nobody writing: the leftover goes, the reports and neighbours stay.
  CrashReporter::Instance().SetReportFile(_reportFile);
  EXPECT_FALSE(fs::exists(leftover));
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
  EXPECT_EQ(Lines(), std::vector<std::string>{line});
  CrashReporter::Instance().ReportMessage("after the start", "");
  EXPECT_EQ(Lines().size(), 2u);

  // A leftover without its report file goes too, and no report file is made for it.
  fs::remove(_reportFile);
  write(leftover, "x");
  CrashReporter::Instance().SetReportFile(_reportFile);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_FALSE(fs::exists(_reportFile));
}

TEST_F(CrashReporterTest, ReportsFromTwoThreadsStayWholeLines) {
  constexpr int kReportsPerThread = 50;
  const std::string longTrace(3000, 't');  // longer than any stream buffer a line might split at
  auto work = [&](const std::string& who) {
    for (int i = 0; i < kReportsPerThread; ++i) {
      CrashReporter::Instance().ReportMessage(who + " " + std::to_string(i), longTrace);
    }
  };
  std::thread first(work, "first");
  std::thread second(work, "second");
  // Both threads use `longTrace` by reference, and the file is complete only once both have ended.
  first.join();
  second.join();

  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u * kReportsPerThread);
  for (const std::string& text : lines) {
    // With exceptions off, a bad line gives a discarded value, so the failure can show how that
    // line begins.
    json line = json::parse(text, nullptr, false);
    ASSERT_FALSE(line.is_discarded()) << text.substr(0, 80);
    EXPECT_EQ(line["stackTrace"], longTrace);
  }
}

}  // namespace
}  // namespace platform
