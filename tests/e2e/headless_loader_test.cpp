// The tessary binary run headless on small scenes, read through its event log.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>

#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/zip_files.h"

namespace {

using nlohmann::json;
using tessary_test::ReadFile;
using tessary_test::WriteFile;

using RunResult = tessary_test::HostRun;

// Gives each test its own temporary directory, which holds the assets, the game folder, the host's
// data and its logs. Tests put their input there, call Run, then check the event log and the files
// left behind.
class HeadlessTest : public ::testing::Test {
 protected:
  // Only these two folders are made up front. A test that needs a file in data before the run has
  // to create that folder itself.
  void SetUp() override {
    std::filesystem::create_directories(dir.File("assets"));
    std::filesystem::create_directories(dir.File("game"));
  }

  // Writes the script to script.txt, starts the host on it and returns what RunHost collected. The
  // paths are put in single quotes here, but extra is appended as it is, so it can carry several
  // options and callers must quote the paths in it.
  RunResult Run(const std::string& scene, const std::string& script,
                const std::string& extra = "") {
    WriteFile(dir.File("script.txt"), script);
    std::string command = std::string(TESSARY_EXE) + " --headless --scene '" + scene +
                          "' --script '" + dir.File("script.txt") + "' --events '" +
                          dir.File("events.jsonl") + "' --data-dir '" + dir.File("data") +
                          "' --assets-dir '" + dir.File("assets") + "' --game-dir '" +
                          dir.File("game") + "' --open-with '' " + extra;
    return tessary_test::RunHost(command, dir.File("events.jsonl"), dir.File("stderr.txt"));
  }

  std::string scene = std::string(TESSARY_SOURCE_DIR) + "/tests/e2e/scenes/loader.json";
  tessary_test::TempDir dir;
};

TEST_F(HeadlessTest, PackagedAddonIsLoadedAndHandedToTheGame) {
  const std::string pack = tessary_test::AddonArchiveBytes(100000);
  WriteFile(dir.File("assets/pack.mcaddon"), pack);
  // The wait-for line keeps OpenAddon from running before the load has finished.
  auto run =
      Run(scene,
          "call /Canvas/Loader AddonLoad\nwait-for 10s http state=Success\ncall /Canvas/Loader "
          "OpenAddon\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadFile(dir.File("data/pack.mcaddon")), pack);
  // Texts gives values as JSON text, so an expected string needs its quotes, which
  // json(...).dump() adds. A number has none, as with "30" in the next test.
  EXPECT_EQ(run.Texts("open_file", "path"),
            std::vector<std::string>{json(dir.File("data/pack.mcaddon")).dump()});
  EXPECT_EQ(run.Count("native_message"), 0u);
  EXPECT_GE(run.Count("http"), 2u) << "sent and finished";
  EXPECT_EQ(run.Count("error"), 0u);
  EXPECT_EQ(run.Count("prefs_set"), 0u) << "nothing asked for the language";
}

TEST_F(HeadlessTest, ServerFailureShowsTheMessageInTheStoredLanguageAndReportsIt) {
  tessary_test::HttpTestServer server;
  server.Route("/gone.mcaddon", {.kind = tessary_test::HttpRoute::Kind::Status, .status = 404});
  // The two fields are set before AddonLoad is called, so that the load goes to the test server.
  // Waiting for native_message keeps quit from ending the run before the failure is shown.
  auto run = Run(scene,
                 "set /Canvas/Loader IsLoadFromServer true\n"
                 "set /Canvas/Loader ServerPathToMod " +
                     server.Url("/gone.mcaddon") +
                     "\n"
                     "call /Canvas/Loader AddonLoad\nwait-for 10s native_message\nquit\n",
                 "--device-language ru_RU.UTF-8");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.Texts("native_message", "text"),
            std::vector<std::string>{json("неизвестная ошибка").dump()});
  EXPECT_EQ(run.Texts("prefs_set", "value"), std::vector<std::string>{"30"})
      << "first use stores it";
  EXPECT_EQ(run.Count("crash_report"), 1u);
  auto reports = ReadFile(dir.File("data/crash-reports.jsonl"));
  // The report file holds one JSON object per line, so only the text up to the first newline is
  // parsed.
  EXPECT_EQ(json::parse(reports.substr(0, reports.find('\n')))["stackTrace"], "ProtocolError");
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/pack.mcaddon")));
}

// A captive portal answers 200 with its sign-in page: the host tells a connection error, never
// hands the page on, and the earlier add-on stays.
TEST_F(HeadlessTest, APortalPageInsteadOfTheAddonIsAConnectionError) {
  tessary_test::HttpTestServer server;
  server.Route("/pack.mcaddon", {.body = "<!doctype html><html><body>Sign in</body></html>"});
  const std::string earlier = tessary_test::AddonArchiveBytes();
  // The host has not run yet, so the data folder must be made before the earlier add-on can be
  // placed in it.
  std::filesystem::create_directories(dir.File("data"));
  WriteFile(dir.File("data/pack.mcaddon"), earlier);
  auto run = Run(scene,
                 "set /Canvas/Loader IsLoadFromServer true\n"
                 "set /Canvas/Loader ServerPathToMod " +
                     server.Url("/pack.mcaddon") +
                     "\n"
                     "call /Canvas/Loader AddonLoad\nwait-for 10s native_message\n"
                     "call /Canvas/Loader OpenAddon\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.Texts("native_message", "text"),
            std::vector<std::string>{json("connection error").dump()});
  EXPECT_EQ(run.Count("crash_report"), 1u);
  auto reports = ReadFile(dir.File("data/crash-reports.jsonl"));
  auto report = json::parse(reports.substr(0, reports.find('\n')));
  EXPECT_EQ(report["stackTrace"], "ArchiveCheck");
  // A zip archive finishes with an end record, which an HTML page lacks, so the message has to
  // name that part.
  EXPECT_NE(report["message"].get<std::string>().find("'end record'"), std::string::npos) << report;
  // Compared with == inside EXPECT_TRUE so that a failure does not print the archives' raw bytes.
  EXPECT_TRUE(ReadFile(dir.File("data/pack.mcaddon")) == earlier);
  // What the open button then hands over is the earlier, whole add-on.
  EXPECT_EQ(run.Texts("open_file", "path"),
            std::vector<std::string>{json(dir.File("data/pack.mcaddon")).dump()});
}

// A staging server with its own CA: trusted through --ca-file only; without it the load is a
// connection error with curl's reason in the http record; --max-addon-bytes caps the load.
TEST_F(HeadlessTest, AnHttpsServerIsTrustedThroughTheCaFileAndLoadsAreCapped) {
  tessary_test::HttpTestServer server(tessary_test::HttpTestServer::Scheme::Https);
  const std::string pack = tessary_test::AddonArchiveBytes(100000);
  server.Route("/pack.mcaddon", {.body = pack});
  // Waits for any state other than InProgress, because the same script serves the cases that
  // succeed and those that fail.
  const std::string script =
      "set /Canvas/Loader IsLoadFromServer true\n"
      "set /Canvas/Loader ServerPathToMod " +
      server.Url("/pack.mcaddon") +
      "\ncall /Canvas/Loader AddonLoad\n"
      "wait-for 20s http state!=InProgress\nquit\n";
  const std::string caFile = "--ca-file '" + tessary_test::HttpTestServer::CaFile() + "'";
  struct Case {
    const char* name;
    std::string options;
    const char* state;
    const char* errorHas;
  };
  const Case cases[] = {
      {"system store alone", "", "ConnectionError", "certificate"},
      {"the staging CA", caFile, "Success", ""},
      {"over the cap", caFile + " --max-addon-bytes 1000", "DataProcessingError", "cap of 1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the pack saved by the successful second case would still be there in the
    // third, where the capped load must leave no file.
    std::filesystem::remove_all(dir.File("data"));
    auto run = Run(scene, script, c.options);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto records = run.Of("http");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back()["state"], c.state);
    // The last record holds the final state. An empty errorHas is found at position 0 in any text,
    // so the successful case passes this check whatever the error field says.
    EXPECT_NE(records.back()["error"].get<std::string>().find(c.errorHas), std::string::npos)
        << records.back();
    EXPECT_EQ(std::filesystem::exists(dir.File("data/pack.mcaddon")),
              std::string(c.state) == "Success");
  }
  // A CA file that does not exist stops the host with exit code 1, though the script asks for no
  // load at all.
  auto missing = Run(scene, "quit\n", "--ca-file '" + dir.File("no-such-ca.pem") + "'");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.stderrText.find("no-such-ca.pem"), std::string::npos) << missing.stderrText;
}

TEST_F(HeadlessTest, BadSceneStartsNothingAndNamesFilePointerAndExpectation) {
  auto text = ReadFile(scene);
  // Swaps the first quoted pack.mcaddon for the number 42, which leaves valid JSON with the wrong
  // type. If the scene no longer holds that text, find returns npos and replace throws, so the
  // test cannot pass on an unchanged scene.
  text.replace(text.find("\"pack.mcaddon\""), std::string("\"pack.mcaddon\"").size(), "42");
  WriteFile(dir.File("bad.json"), text);
  auto run = Run(dir.File("bad.json"), "call /Canvas/Loader AddonLoad\nquit\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.stderrText.find(
                dir.File("bad.json") +
                ": at /objects/0/children/0/components/0/fields/ModName: expected a string"),
            std::string::npos)
      << run.stderrText;
  // The script asks for a load, so zero http records show that its commands were not carried out.
  EXPECT_EQ(run.Count("http"), 0u);
  EXPECT_EQ(run.Count("prefs_set"), 0u);
}

// The first script line is valid and the second is not, so the message must carry the number 2.
TEST_F(HeadlessTest, BadScriptLineIsNamedAndNothingRuns) {
  auto run = Run(scene, "frames 1\nfly /Canvas\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.stderrText.find("script.txt:2: unknown command 'fly'"), std::string::npos)
      << run.stderrText;
}

}  // namespace
