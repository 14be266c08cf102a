// What both programs say about themselves, and the host's answers to input it cannot use.
#include <gtest/gtest.h>

#include <regex>

#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

// Runs each program with only the version flag and reads its standard output from a file, while
// standard error goes to its own file for the failure message.
TEST(CommandLineTest, VersionNamesTheProgramAndItsVersion) {
  tessary_test::TempDir dir;
  for (std::string program : {TESSARY_EXE, TESSARY_TOOLS_EXE}) {
    // Keeps what follows the last slash, so "/build/bin/prog" gives "prog". With no slash, rfind
    // returns npos and adding 1 wraps to 0, which keeps the whole string.
    std::string name = program.substr(program.rfind('/') + 1);
    auto run = tessary_test::RunHost(program + " --version > '" + dir.File("out.txt") + "'",
                                     dir.File("none.jsonl"), dir.File("err.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    // regex_match has to cover the entire output, so an extra line, a missing newline or a
    // two-part version such as "1.2" fails here.
    EXPECT_TRUE(std::regex_match(tessary_test::ReadFile(dir.File("out.txt")),
                                 std::regex(name + " [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << tessary_test::ReadFile(dir.File("out.txt"));
  }
}

TEST(CommandLineTest, MissingFilesAndBadValuesAreNamedOnOneLine) {
  tessary_test::TempDir dir;
  tessary_test::WriteFile(dir.File("script.txt"), "frames 1\n");
  // Scripts are read up to 1 MiB; this one is a comment a byte longer.
  tessary_test::WriteFile(dir.File("long.txt"), "#" + std::string(size_t{1} << 20, '-'));
  // A scene that exists, so that in the script cases the script is the input being refused.
  std::string scene = std::string(TESSARY_SOURCE_DIR) + "/tests/e2e/scenes/loader.json";
  // One refused command line. The table expects exit code 1 for a file that is absent or too
  // large, and 2 for a flag value outside its accepted set or range.
  struct Case {
    std::string flags;
    int exitCode;
    // The complete first line of standard error, including its newline.
    std::string says;
  } cases[] = {
      {"--scene " + dir.File("nothing.json"), 1,
       "tessary: scene '" + dir.File("nothing.json") + "' not found\n"},
      {"--scene " + scene + " --script " + dir.File("nothing.txt"), 1,
       "tessary: script '" + dir.File("nothing.txt") + "' not found\n"},
      {"--scene " + scene + " --script " + dir.File("long.txt"), 1,
       "tessary: Could not read file '" + dir.File("long.txt") +
           "': larger than the limit of 1048576 bytes\n"},
      {"--check --scene " + scene + " --script " + dir.File("long.txt"), 1,
       "tessary: Could not read file '" + dir.File("long.txt") +
           "': larger than the limit of 1048576 bytes\n"},
      {"--fps 0", 2, "tessary: --fps needs a number between 1 and 1000\n"},
      {"--fps 1001", 2, "tessary: --fps needs a number between 1 and 1000\n"},
      {"--fps inf", 2, "tessary: --fps needs a number between 1 and 1000\n"},
      {"--review maybe", 2, "tessary: --review is ok, fail-request or fail-launch\n"},
      {"--review-latency -1", 2, "tessary: --review-latency needs seconds, 0 or more\n"},
      {"--seed -1", 2, "tessary: --seed needs a whole number from 0 to 18446744073709551615\n"},
      {"--seed 18446744073709551616", 2,
       "tessary: --seed needs a whole number from 0 to 18446744073709551615\n"},
  };
  for (const auto& c : cases) {
    auto run =
        tessary_test::RunHost(std::string(TESSARY_EXE) + " --headless " + c.flags + " --data-dir " +
                                  dir.File("data") + " --events " + dir.File("events.jsonl"),
                              dir.File("events.jsonl"), dir.File("err.txt"));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.flags;
    // Compares the first line only, so later output does not matter. If there is no newline, npos
    // + 1 wraps to 0 and the text compared is empty, which matches no case.
    EXPECT_EQ(run.stderrText.substr(0, run.stderrText.find('\n') + 1), c.says) << c.flags;
  }
}

TEST(CommandLineTest, TheRunsSeedIsLoggedFixedOnTheManualClockFreshOnTheRealOne) {
  tessary_test::TempDir dir;
  tessary_test::WriteFile(dir.File("script.txt"), "frames 1\n");
  std::string scene = std::string(TESSARY_SOURCE_DIR) + "/tests/e2e/scenes/loader.json";
  // Runs the scene once with the given flags and returns the seed from its event log. All runs
  // share the same paths, so each log is read before the next run starts.
  auto seedOf = [&](const std::string& flags) -> nlohmann::json {
    auto run = tessary_test::RunHost(std::string(TESSARY_EXE) + " --headless --scene " + scene +
                                         " --script " + dir.File("script.txt") + " " + flags +
                                         " --data-dir " + dir.File("data") + " --events " +
                                         dir.File("events.jsonl"),
                                     dir.File("events.jsonl"), dir.File("err.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    auto seeds = run.Of("seed");
    // A lambda that returns a value cannot use ASSERT macros, so a missing or repeated seed event
    // becomes a JSON null, which equals no number.
    if (seeds.size() != 1u) return nullptr;
    return seeds[0]["seed"];
  };
  // The largest 64-bit unsigned value, the top of the range --seed accepts; one more is refused in
  // the test above.
  EXPECT_EQ(seedOf("--clock manual --seed 18446744073709551615"), 18446744073709551615ull);
  auto manual = seedOf("--clock manual");
  EXPECT_EQ(manual, seedOf("--clock manual")) << "a scripted run repeats";
  EXPECT_NE(seedOf("--clock real"), seedOf("--clock real")) << "a real-clock run draws anew";
  // An explicit seed takes precedence over the fresh draw of the real clock.
  EXPECT_EQ(seedOf("--clock real --seed 5"), 5);
}

// Start-up measurements read this line; headless it comes once, after the first frame drawn.
TEST(CommandLineTest, HeadlessMarkFirstFrameWritesTheLineOnceAndOnlyWhenAsked) {
  tessary_test::TempDir dir;
  // Three frames make repetition visible: a line written per frame would be counted 3 times
  // instead of once.
  tessary_test::WriteFile(dir.File("script.txt"), "frames 3\n");
  std::string scene = std::string(TESSARY_SOURCE_DIR) + "/tests/e2e/scenes/loader.json";
  for (bool asked : {true, false}) {
    auto run = tessary_test::RunHost(
        std::string(TESSARY_EXE) + " --headless --clock manual --scene " + scene + " --script " +
            dir.File("script.txt") + (asked ? " --mark-first-frame" : "") + " --data-dir " +
            dir.File("data") + " --events " + dir.File("events.jsonl"),
        dir.File("events.jsonl"), dir.File("err.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    size_t marks = 0;
    // The search text includes the newline, so only a line ending there counts. Resuming one
    // character past each hit finds the next one and ends at npos.
    for (size_t at = run.stderrText.find("tessary: first frame\n"); at != std::string::npos;
         at = run.stderrText.find("tessary: first frame\n", at + 1))
      ++marks;
    EXPECT_EQ(marks, asked ? 1u : 0u) << run.stderrText;
  }
}

}  // namespace
