// What both programs say about themselves, and the host's answers to input it cannot use.
#include <gtest/gtest.h>

#include <regex>

#include <nlohmann/json.hpp>

#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

// Each program's whole stdout must match, because regex_match accepts no text before or after the
// pattern. A second line or a missing final newline fails the test.
TEST(CommandLineTest, VersionNamesTheProgramAndItsVersion) {
  tessary_test::TempDir dir;
  for (std::string program : {TESSARY_EXE, TESSARY_TOOLS_EXE}) {
    // Takes the text after the last slash. A path without a slash also works: rfind gives npos,
    // adding 1 wraps it to 0, and the whole string is kept.
    std::string name = program.substr(program.rfind('/') + 1);
    auto run = tessary_test::RunHost(program + " --version > '" + dir.File("out.txt") + "'",
                                     dir.File("none.jsonl"), dir.File("err.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(std::regex_match(tessary_test::ReadFile(dir.File("out.txt")),
                                 std::regex(name + " [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << tessary_test::ReadFile(dir.File("out.txt"));
  }
}

// The seven picture-budget cases below share this text. Its final newline matters because the
// comparison keeps the newline of the first stderr line.
const std::string kBudgetUsage =
    "tessary: --picture-budget needs a number of bytes, such as 268435456, 512KiB, 256MiB or "
    "1GiB (1 byte to 1024GiB)\n";

// Runs the host once per table row. A scene or script file that cannot be used ends with exit code
// 1, a bad option value or combination with 2.
TEST(CommandLineTest, MissingFilesAndBadValuesAreNamedOnOneLine) {
  tessary_test::TempDir dir;
  tessary_test::WriteFile(dir.File("script.txt"), "frames 1\n");
  // Scripts are read up to 1 MiB; this one is a comment a byte longer.
  tessary_test::WriteFile(dir.File("long.txt"), "#" + std::string(size_t{1} << 20, '-'));
  // The script cases need a scene that loads, so that the script is what gets refused.
  std::string scene = std::string(TESSARY_SOURCE_DIR) + "/tests/e2e/scenes/loader.json";
  // Several rows sit just past a limit: 1001 for --fps, 18446744073709551616 (2^64) for --seed,
  // and 1099511627777, which is 1024GiB (1099511627776 bytes) plus one. The rows with a bad value
  // name no scene, so the value has to be refused without one.
  struct Case {
    std::string flags;
    int exitCode;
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
      {"--picture-budget 0", 2, kBudgetUsage},
      {"--picture-budget 0MiB", 2, kBudgetUsage},
      {"--picture-budget 256MB", 2, kBudgetUsage},
      {"--picture-budget MiB", 2, kBudgetUsage},
      {"--picture-budget 1.5GiB", 2, kBudgetUsage},
      {"--picture-budget 1025GiB", 2, kBudgetUsage},
      {"--picture-budget 1099511627777", 2, kBudgetUsage},
      {"--watch --scene " + scene, 2,
       "tessary: --watch needs a window; a headless run reloads with the script command "
       "'reload'\n"},
  };
  for (const auto& c : cases) {
    auto run =
        tessary_test::RunHost(std::string(TESSARY_EXE) + " --headless " + c.flags + " --data-dir " +
                                  dir.File("data") + " --events " + dir.File("events.jsonl"),
                              dir.File("events.jsonl"), dir.File("err.txt"));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.flags;
    // Only the first line of stderr is compared, newline included. If there is no newline at all,
    // npos + 1 is 0, the substring is empty and the case fails.
    EXPECT_EQ(run.stderrText.substr(0, run.stderrText.find('\n') + 1), c.says) << c.flags;
  }
}

TEST(CommandLineTest, TheRunsSeedIsLoggedFixedOnTheManualClockFreshOnTheRealOne) {
  tessary_test::TempDir dir;
  tessary_test::WriteFile(dir.File("script.txt"), "frames 1\n");
  std::string scene = std::string(TESSARY_SOURCE_DIR) + "/tests/e2e/scenes/loader.json";
  // Runs the host once and returns the seed it logged. The result is JSON so that null can stand
  // for "not exactly one seed record", which equals none of the numbers expected below. The ASSERT
  // macros need a function returning void, hence the plain size check.
  auto seedOf = [&](const std::string& flags) -> nlohmann::json {
    auto run = tessary_test::RunHost(std::string(TESSARY_EXE) + " --headless --scene " + scene +
                                         " --script " + dir.File("script.txt") + " " + flags +
                                         " --data-dir " + dir.File("data") + " --events " +
                                         dir.File("events.jsonl"),
                                     dir.File("events.jsonl"), dir.File("err.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    auto seeds = run.Of("seed");
    if (seeds.size() != 1u) return nullptr;
    return seeds[0]["seed"];
  };
  // This is the largest unsigned 64-bit value. It would not survive a trip through a signed
  // integer or a double, which rounds it to 2^64.
  EXPECT_EQ(seedOf("--clock manual --seed 18446744073709551615"), 18446744073709551615ull);
  auto manual = seedOf("--clock manual");
  EXPECT_EQ(manual, seedOf("--clock manual")) << "a scripted run repeats";
  EXPECT_NE(seedOf("--clock real"), seedOf("--clock real")) << "a real-clock run draws anew";
  // A seed given on the command line wins over the fresh draw of the real clock.
  EXPECT_EQ(seedOf("--clock real --seed 5"), 5);
}

// Start-up measurements read this line; headless it comes once, after the first frame drawn.
TEST(CommandLineTest, HeadlessMarkFirstFrameWritesTheLineOnceAndOnlyWhenAsked) {
  tessary_test::TempDir dir;
  tessary_test::WriteFile(dir.File("script.txt"), "frames 3\n");
  std::string scene = std::string(TESSARY_SOURCE_DIR) + "/tests/e2e/scenes/loader.json";
  // The script draws three frames, so a mark written on each frame would be counted as 3 instead
  // of 1. The second pass leaves the flag out and expects none.
  for (bool asked : {true, false}) {
    auto run = tessary_test::RunHost(
        std::string(TESSARY_EXE) + " --headless --clock manual --scene " + scene + " --script " +
            dir.File("script.txt") + (asked ? " --mark-first-frame" : "") + " --data-dir " +
            dir.File("data") + " --events " + dir.File("events.jsonl"),
        dir.File("events.jsonl"), dir.File("err.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    size_t marks = 0;
    // Counts the matches: each search starts one character past the last hit, so the same line is
    // not found twice, and npos ends the loop.
    for (size_t at = run.stderrText.find("tessary: first frame\n"); at != std::string::npos;
         at = run.stderrText.find("tessary: first frame\n", at + 1))
      ++marks;
    EXPECT_EQ(marks, asked ? 1u : 0u) << run.stderrText;
  }
}

// --check reads the asset files the scene names beside it, as a run does: a copy of the app's
// scene without its catalogue, or with a record named wrong in it, is refused naming the file.
TEST(CommandLineTest, TheCheckReadsTheAssetFilesBesideTheScene) {
  tessary_test::TempDir dir;
  const std::string scenes = std::string(TESSARY_SOURCE_DIR) + "/content/scenes/";
  // Only the scene is copied at first. The missing catalogue.json beside it is what the first
  // check has to report.
  tessary_test::WriteFile(dir.File("app.json"), tessary_test::ReadFile(scenes + "app.json"));
  // The command is the same on each call and names the same scene, so the three results differ
  // only through what the test has written to catalogue.json in between. stdout is dropped, and
  // the verdict is read from the exit code and stderr.
  auto check = [&] {
    return tessary_test::RunHost(
        std::string(TESSARY_EXE) + " --check --scene " + dir.File("app.json") + " > /dev/null",
        dir.File("none.jsonl"), dir.File("err.txt"));
  };
  auto missing = check();
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.stderrText, "tessary: " + dir.File("app.json") +
                                    ": at /assetFiles/0: expected a readable asset file (there is "
                                    "no file " +
                                    dir.File("catalogue.json") + ")\n");
  nlohmann::json catalogue =
      nlohmann::json::parse(tessary_test::ReadFile(scenes + "catalogue.json"));
  // The file stays valid JSON and the value still has the form of a reference, so the refusal has
  // to come from looking the name up. Mind that operator[] creates missing keys: if skyIsletEntry
  // is renamed in the catalogue, this line adds a new object rather than failing here.
  catalogue["objects"]["skyIsletEntry"]["fields"]["Record"] = "$skyIsle";
  tessary_test::WriteFile(dir.File("catalogue.json"), catalogue.dump(2));
  auto wrong = check();
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_EQ(wrong.stderrText, "tessary: " + dir.File("catalogue.json") +
                                  ": at /objects/skyIsletEntry/fields/Record: expected a reference "
                                  "\"$name\" to a UI.UIStates.AddonPageScripts.AddonPageData asset "
                                  "(no asset named 'skyIsle')\n");
  // Putting the real catalogue back shows that the copied scene itself was fine and that both
  // refusals came from the catalogue.
  tessary_test::WriteFile(dir.File("catalogue.json"),
                          tessary_test::ReadFile(scenes + "catalogue.json"));
  auto good = check();
  EXPECT_EQ(good.exitCode, 0) << good.stderrText;
}

// The app's scene fits the default picture budget; under a smaller one it is refused, by a run
// and by --check alike, with the budget and its three largest pictures named.
TEST(CommandLineTest, APicturesBudgetRefusesTheScenePastItAndTheAppSceneFitsTheDefault) {
  tessary_test::TempDir dir;
  tessary_test::WriteFile(dir.File("script.txt"), "frames 1\n");
  const std::string app = std::string(TESSARY_SOURCE_DIR) + "/content/scenes/app.json";
  // Takes the flags as one string, so a case can add --check, a budget or both to the same
  // command.
  auto run = [&](const std::string& flags) {
    return tessary_test::RunHost(std::string(TESSARY_EXE) + " --headless --clock manual --scene " +
                                     app + " --script " + dir.File("script.txt") + " " + flags +
                                     " --data-dir " + dir.File("data") + " --events " +
                                     dir.File("events.jsonl"),
                                 dir.File("events.jsonl"), dir.File("err.txt"));
  };
  // Three pictures named by file, size and cost, the largest first.
  const std::regex refused(
      "tessary: [^\n]*app\\.json: at /assets/sprites: expected pictures within the picture budget "
      "of (1 KiB|1 MiB): the scene's [0-9]+ pictures cost [0-9.]+ [KM]iB in memory \\(their pixels "
      "and the "
      "renderer's copy\\); the largest: ([^ ]+ [0-9]+ x [0-9]+ \\([0-9.]+ [KM]iB\\)(, |\n)){3}");
  // The empty string runs with the default budget, and 1024GiB is the largest value the option
  // accepts.
  for (const char* flags : {"", "--check", "--picture-budget 1024GiB"}) {
    auto fits = run(flags);
    EXPECT_EQ(fits.exitCode, 0) << flags << ": " << fits.stderrText;
  }
  // 1024 and 1KiB are the same budget, so both must be reported as 1 KiB. The third is reported as
  // 1 MiB, which is why the pattern allows the two forms.
  for (const char* flags :
       {"--picture-budget 1024", "--check --picture-budget 1KiB", "--picture-budget 1MiB"}) {
    auto past = run(flags);
    EXPECT_EQ(past.exitCode, 1) << flags;
    EXPECT_TRUE(std::regex_search(past.stderrText, refused)) << flags << ": " << past.stderrText;
  }
  auto logged = run("--picture-budget 1MiB");
  // Stops the test here if the count is wrong, since the next line indexes the first record.
  ASSERT_EQ(logged.Count("error"), 1u);
  EXPECT_EQ(logged.Of("error")[0]["type"], "SceneError");
}

}  // namespace
