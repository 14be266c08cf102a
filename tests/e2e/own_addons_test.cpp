// The add-ons the build made from content/addons reach the game through the host as a user's
// would: a packaged one from the host's default packaged-assets folder, the served one from a
// real server, each handed over byte for byte; with tessary-tools import as the opener, as
// ./dev run has it, the hand-over ends with the packs in the stand-in game folder.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/http_test_server.h"

namespace {

const std::string kSource = TESSARY_SOURCE_DIR;
const std::string kBuilt = std::string(TESSARY_BINARY_DIR) + "/content";

TEST(OwnAddons, EachBuiltAddonIsLoadedAndHandedToTheGame) {
  nlohmann::json records =
      nlohmann::json::parse(tessary_test::ReadFile(kSource + "/content/scenes/catalogue.json"));
  tessary_test::HttpTestServer server;
  for (auto& [name, asset] : records["objects"].items()) {
    if (asset["type"] != "UI.UIStates.AddonPageScripts.AddonPageData") continue;
    const nlohmann::json& record = asset["fields"];
    SCOPED_TRACE(name);
    std::string mod = record["ModName"];
    bool served = record["IsLoadFromServer"];
    std::string built = served ? kBuilt + "/server/addons/" + mod : kBuilt + "/assets/" + mod;
    tessary_test::TempDir dir;
    std::filesystem::create_directories(dir.File("game"));
    std::ofstream script(dir.File("run.script"));
    script << "set /Canvas/Loader ModName " << mod << "\n";
    if (served) {
      server.Route("/addons/" + mod, {.body = tessary_test::ReadFile(built)});
      script << "set /Canvas/Loader IsLoadFromServer true\n"
             << "set /Canvas/Loader ServerPathToMod " << server.Url("/addons/" + mod) << "\n";
    }
    script << "call /Canvas/Loader AddonLoad\n"
           << "wait-for 10s http url~=" << mod << " state=Success\n"
           << "call /Canvas/Loader OpenAddon\n"
           << "frames 2\n"
           << "quit\n";
    script.close();
    // No --assets-dir: the host's default folder must hold the packaged ones.
    tessary_test::HostRun run = tessary_test::RunHost(
        std::string(TESSARY_EXE) + " --headless --clock manual --scene " + kSource +
            "/content/scenes/demo.json --script " + dir.File("run.script") + " --events " +
            dir.File("events.jsonl") + " --data-dir " + dir.File("data") + " --game-dir " +
            dir.File("game") + " --open-with ''",
        dir.File("events.jsonl"), dir.File("stderr.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.Count("error"), 0u) << run.stderrText;
    ASSERT_EQ(run.Count("open_file"), 1u);
    EXPECT_EQ(run.Of("open_file")[0]["path"], dir.File("data/" + mod));
    EXPECT_EQ(tessary_test::ReadFile(dir.File("data/" + mod)), tessary_test::ReadFile(built));
    if (served) {
      EXPECT_EQ(server.RequestCount("/addons/" + mod), 1);
    }
  }
}

// Loads the packaged Cosy Cabin, hands it to the opener and waits as `waitLine` says.
std::string HandOverScript(const std::string& waitLine) {
  return "set /Canvas/Loader ModName cosy-cabin.mcaddon\n"
         "call /Canvas/Loader AddonLoad\n"
         "wait-for 10s http url~=cosy-cabin state=Success\n"
         "call /Canvas/Loader OpenAddon\n" +
         waitLine + "\nquit\n";
}

// The journey's end as ./dev run has it: the opener is tessary-tools import, the event log is on
// standard output and stays the log's alone (the opener's output goes to standard error).
TEST(OwnAddons, TheHandOverEndsWithThePacksInTheStandInGame) {
  tessary_test::TempDir dir;
  std::filesystem::create_directories(dir.File("game"));
  tessary_test::WriteFile(dir.File("run.script"), HandOverScript("wait-for 20s opener_end"));
  std::string opener = std::string(TESSARY_TOOLS_EXE) + " import --game-dir " + dir.File("game");
  tessary_test::HostRun run = tessary_test::RunHost(
      std::string(TESSARY_EXE) + " --headless --clock manual --scene " + kSource +
          "/content/scenes/demo.json --script " + dir.File("run.script") +
          " --events - --data-dir " + dir.File("data") + " --game-dir " + dir.File("game") +
          " --open-with '" + opener + "' >" + dir.File("stdout.jsonl"),
      dir.File("stdout.jsonl"), dir.File("stderr.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_EQ(run.Count("opener_end"), 1u) << run.stderrText;
  EXPECT_EQ(run.Of("opener_end")[0]["status"], 0);
  EXPECT_EQ(run.Count("native_message"), 0u);
  EXPECT_NE(run.stderrText.find("imported Cosy Cabin Furniture: behaviour pack 1.0.0\n"),
            std::string::npos)
      << run.stderrText;
  std::set<std::string> packs;
  for (const auto& kind : {"behavior_packs", "resource_packs"})
    for (const auto& pack : std::filesystem::directory_iterator(dir.File("game") + "/" + kind))
      packs.insert(std::string(kind) + "/" + pack.path().filename().string());
  EXPECT_EQ(packs,
            (std::set<std::string>{"behavior_packs/243e060e-b188-4e20-82c0-058be55602d2_1.0.0",
                                   "resource_packs/99da30ff-c5e9-44b7-b6fc-029350dd5c66_1.0.0"}));
}

// An opener that fails is the device's message over the app, in the device's language.
TEST(OwnAddons, AFailingOpenerIsShownInTheMessageDialog) {
  tessary_test::TempDir dir;
  std::filesystem::create_directories(dir.File("game"));
  tessary_test::WriteFile(
      dir.File("run.script"),
      HandOverScript("wait-for 20s /MessageBox/Scrim/Panel/Ok activeInHierarchy=true"));
  tessary_test::HostRun run = tessary_test::RunHost(
      std::string(TESSARY_EXE) + " --headless --clock manual --scene " + kSource +
          "/content/scenes/demo.json --script " + dir.File("run.script") + " --events " +
          dir.File("events.jsonl") + " --data-dir " + dir.File("data") + " --game-dir " +
          dir.File("game") + " --device-language de --open-with false",
      dir.File("events.jsonl"), dir.File("stderr.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_EQ(run.Count("opener_end"), 1u);
  EXPECT_EQ(run.Of("opener_end")[0]["status"], 1);
  EXPECT_EQ(run.Of("opener_end")[0]["message"],
            "„cosy-cabin.mcaddon“ konnte nicht geöffnet werden: „false“ wurde mit dem Status 1 "
            "beendet.");
  EXPECT_EQ(run.Count("native_message"), 0u) << "the app itself says nothing more";
}

}  // namespace
