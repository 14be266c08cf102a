// `tessary --check --scene S` on the add-on records: a record that would fail when a user taps its
// card (a packaged file missing from the assets, a file the import check refuses, a name the game
// does not import, a file that is not the one the record describes) fails the check, naming the
// scene, the record and the file; the app's own scene passes with the built assets.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/fixtures/program_run.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/fixtures/zip_files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tessary_test::ProgramRun;
using tessary_test::TempDir;
using tessary_test::WriteFile;

// Writes a scene with a single add-on record, runs the real program on it with --check, and
// compares the exit code and both output streams with what that record should give. Record builds
// the JSON of one record, CheckScene wraps it in a scene file and runs the program, and the table
// in the first test pairs records with the start of the expected error. The second test checks the
// app's own scene in the same way. The manifest below is the one that the import check is expected
// to accept.
constexpr const char* kGoodManifest = R"({"format_version": 2,
  "header": {"name": "Good", "uuid": "1f0e7a52-8d3b-4c6e-9a1f-2b3c4d5e6f70", "version": [1, 0, 0]},
  "modules": [{"type": "data", "uuid": "2a1b0c9d-8e7f-4a6b-9c5d-4e3f2a1b0c9d", "version": [1, 0, 0]}]})";

// Overwrites scene.json in `dir` on each call, so the cases share one scene path and their
// messages can be built ahead of the runs. The scene's own object list is empty, which leaves the
// records as the one thing to find fault with.
ProgramRun CheckScene(const TempDir& dir, const json& records, const std::string& assets) {
  json scene = {{"format", 1}, {"assets", {{"objects", records}}}, {"objects", json::array()}};
  WriteFile(dir.File("scene.json"), scene.dump(2));
  return tessary_test::RunProgram(
      TESSARY_EXE, {"--check", "--scene", dir.File("scene.json"), "--assets-dir", assets,
                    "--data-dir", dir.File("data")});
}

// Leaves out ModSize and ModSha256; the cases that test them add them. "{server}" is written
// literally, and a packaged record gets an empty server path.
json Record(const std::string& mod, bool served = false) {
  return {{"type", "UI.UIStates.AddonPageScripts.AddonPageData"},
          {"fields",
           {{"ModName", mod},
            {"IsLoadFromServer", served},
            {"ServerPathToMod", served ? "{server}/addons/" + mod : ""}}}};
}

TEST(SceneAddonsCheck, ARecordThatWouldFailAtRunTimeFailsTheCheck) {
  TempDir dir;
  std::string assets = dir.File("assets");
  fs::create_directories(assets);
  // Kept as a string because its length is the true ModSize in the cases below.
  std::string good = tessary_test::ZipArchiveBytes({{"manifest.json", kGoodManifest}});
  WriteFile(assets + "/good.mcpack", good);
  WriteFile(assets + "/bare.mcaddon", tessary_test::AddonArchiveBytes());
  // A web page under an add-on's name: the file exists, but it can't be opened as an archive.
  WriteFile(assets + "/page.mcaddon", "<html>404</html>");

  json sized = Record("good.mcpack");
  sized["fields"]["ModSize"] = good.size();
  json wrongSize = Record("good.mcpack");
  // One byte off is enough to show that the size is compared exactly.
  wrongSize["fields"]["ModSize"] = good.size() + 1;
  json wrongDigest = Record("good.mcpack");
  // Has the length of a SHA-256 in hex, 64 digits, so it is refused for its value and not for its
  // form.
  wrongDigest["fields"]["ModSha256"] = std::string(64, 'a');
  const std::string scene = dir.File("scene.json");
  // Serving a record spares it the file lookup but not the name check: far.mcaddon passes although
  // no such file is in the assets, while far.zip fails even when served.
  struct Case {
    const char* what;
    json record;
    std::string finding;  // "" passes
  } cases[] = {
      {"a packaged file that passes", sized, ""},
      {"a served record is not looked for", Record("far.mcaddon", true), ""},
      {"a packaged file missing from the assets", Record("missing.mcaddon"),
       scene + ": record r: " + assets + "/missing.mcaddon: is not in the packaged assets"},
      {"a packaged file the import check refuses", Record("bare.mcaddon"),
       scene + ": record r: " + assets +
           "/bare.mcaddon: bare.mcaddon/manifest.json: there is no "
           "\"header\" [rule header]"},
      {"a packaged file that is no archive", Record("page.mcaddon"),
       scene + ": record r: " + assets + "/page.mcaddon: page.mcaddon: not a readable ZIP archive"},
      {"a name the game does not import", Record("far.zip", true),
       scene + ": record r: ModName \"far.zip\" is not a file the game imports"},
      {"a file of another size", wrongSize,
       scene + ": record r: " + assets + "/good.mcpack: is " + std::to_string(good.size()) +
           " bytes, and ModSize says " + std::to_string(good.size() + 1)},
      {"a file of another digest", wrongDigest,
       scene + ": record r: " + assets + "/good.mcpack: has SHA-256 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run = CheckScene(dir, {{"r", c.record}}, assets);
    if (c.finding.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, "tessary: " + scene + ": no errors\n");
    } else {
      EXPECT_EQ(run.status, 1);
      // Position 0 makes this a prefix test. The digest case can therefore stop at "has SHA-256 "
      // without spelling out the real digest.
      EXPECT_EQ(run.err.find("tessary: " + c.finding), 0u) << run.err;
      const std::string start = "tessary: " + scene + ": record r: ";
      // Steps from line start to line start, so that a second finding about anything other than
      // record r fails the test too.
      for (size_t at = 0; at < run.err.size(); at = run.err.find('\n', at) + 1)
        EXPECT_EQ(run.err.compare(at, start.size(), start), 0) << run.err;
      EXPECT_TRUE(run.out.empty()) << run.out;
    }
  }
  EXPECT_FALSE(fs::exists(dir.File("data"))) << "a check opens no data folder";
}

TEST(SceneAddonsCheck, TheAppsSceneNamesOnlyFilesThatWouldLoad) {
  TempDir dir;
  // No --assets-dir here, so the program looks where it does by default. The scene path is joined
  // from two string literals at compile time.
  ProgramRun run = tessary_test::RunProgram(
      TESSARY_EXE, {"--check", "--scene", TESSARY_SOURCE_DIR "/content/scenes/app.json",
                    "--data-dir", dir.File("data")});
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
