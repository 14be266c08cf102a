// The add-ons the build made from content/addons reach the game through the host as a user's
// would: a packaged one from the host's default packaged-assets folder, the served one from a
// real server, each handed over byte for byte.
#include <filesystem>
#include <fstream>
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
      nlohmann::json::parse(tessary_test::ReadFile(kSource + "/content/scenes/app.json"))["assets"];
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

}  // namespace
