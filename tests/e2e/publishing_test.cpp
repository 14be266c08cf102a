// docs/publishing.md followed on a temporary content folder, as a publisher outside this
// repository would: scaffold an add-on with `tessary-tools new`, fill it, pack it, check it,
// write its catalogue entry with `records`, then run the app's scene with that catalogue
// headless: the new card shows, opens its page, loads the add-on and hands it to the stand-in
// game, which imports its pack.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/dump_tree.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/publisher_content.h"
#include "tests/fixtures/shell_quote.h"

namespace {

namespace fs = std::filesystem;
using tessary_test::ProgramRun;
using tessary_test::RunProgram;

const std::string kSource = TESSARY_SOURCE_DIR;
const std::string kTools = TESSARY_TOOLS_EXE;

// The journey through the one card, the ad the draw gives with this seed, and the hand-over.
constexpr const char* kJourney = R"(wait-for 5s /Canvas/Consent/AcceptButton activeInHierarchy=true
wait 1
tap /Canvas/Consent/AcceptButton
wait-for 20s ad_event network=admob format=interstitial what=loaded
wait-for 15s /Canvas/Loading/StartButton activeInHierarchy=true
tap /Canvas/Loading/StartButton
wait-for 5s ad_call format=app-open what=show
wait 0.5
ad applovin app-open close
wait 1
dump /Canvas/Catalogue/List/Content
tap /Canvas/Catalogue/List/Content/Card-glowMushrooms
wait 1.5
dump /Canvas/Addon/Header/Title
tap /Canvas/Addon/Bottom/Get
wait-for 10s ad_call network=admob format=interstitial what=show
wait 1
ad admob interstitial close
wait-for 10s /Canvas/OpenMod/OpenMod activeInHierarchy=true
wait 1
tap /Canvas/OpenMod/OpenMod
wait-for 20s opener_end
quit
)";

// The text of the object at `path` in a dump's subtree, "" when there is none.
std::string TextAt(const nlohmann::json& subtree, const std::string& path) {
  std::string text;
  tessary_test::Walk(subtree, [&](const nlohmann::json& node) {
    if (node["path"] != path) return;
    if (const nlohmann::json* fields = tessary_test::Fields(node, "Text"))
      text = fields->value("text", "");
  });
  return text;
}

TEST(Publishing, FromNothingToTheAddonInTheGame) {
  tessary_test::TempDir dir;
  const std::string content = dir.File("content");
  const std::string assets = dir.File("assets");

  // 1. new: the folder with its placeholders, which check names.
  std::string addon = tessary_test::NewAddon(kTools, content, "glow-mushrooms", "--behavior");
  ProgramRun unfinished = RunProgram(kTools, {"check", content});
  EXPECT_EQ(unfinished.status, 1);
  EXPECT_NE(unfinished.out.find("title.txt"), std::string::npos) << unfinished.out;
  EXPECT_NE(unfinished.out.find("pictures/1.png"), std::string::npos) << unfinished.out;

  // 2.-3. draw and describe: the texts, the drawings and the pack's own files.
  tessary_test::FillAddon(addon);
  tessary_test::WriteFile(addon + "/title.txt",
                          "en\n\n\nGlow Mushrooms\n\n---\nru\n\n\nСветящиеся грибы\n\n---\nde\n\n\n"
                          "Leuchtpilze\n\n---\nid\n\n\nJamur Bercahaya\n\n---\npt\n\n\n"
                          "Cogumelos Brilhantes\n\n---\nes\n\n\nSetas Luminosas\n");
  fs::create_directories(addon + "/behavior_pack/functions/glow");
  tessary_test::WriteFile(addon + "/behavior_pack/functions/glow/start.mcfunction",
                          "give @s glowstone 4\n");

  // 4. pack: each pack folder zipped, the packs packed into the add-on, as the build does.
  fs::create_directories(dir.File("stage"));
  ProgramRun zipped = RunProgram(kTools, {"zip-pack", addon + "/behavior_pack", "-o",
                                          dir.File("stage/glow-mushrooms-behavior_pack.mcpack")});
  ASSERT_EQ(zipped.status, 0) << zipped.err;
  // The app's own packaged assets (fonts, pictures, flags) with the new add-on and its pictures.
  fs::copy(std::string(TESSARY_BINARY_DIR) + "/content/assets", assets,
           fs::copy_options::recursive);
  ProgramRun packed =
      RunProgram(kTools, {"pack", dir.File("stage"), "-o", assets + "/glow-mushrooms.mcaddon"});
  ASSERT_EQ(packed.status, 0) << packed.err;
  fs::create_directories(assets + "/images/addons/glow-mushrooms");
  for (const auto& picture : fs::directory_iterator(addon + "/pictures"))
    fs::copy(picture.path(),
             assets + "/images/addons/glow-mushrooms/" + picture.path().filename().string());
  fs::copy(addon + "/icon.png", assets + "/images/addons/glow-mushrooms/icon.png");

  // 5. check: nothing left to say.
  ProgramRun checked = RunProgram(kTools, {"check", content});
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

  // 6. records: the catalogue file beside the app's scene, with the new entry.
  fs::create_directories(content + "/scenes");
  fs::copy(kSource + "/content/scenes/app.json", content + "/scenes/app.json");
  ProgramRun records =
      RunProgram(kTools, {"records", "--content-dir", content, "--archives", assets});
  ASSERT_EQ(records.status, 0) << records.out << records.err;
  ProgramRun upToDate =
      RunProgram(kTools, {"records", "--check", "--content-dir", content, "--archives", assets});
  EXPECT_EQ(upToDate.status, 0) << upToDate.out << upToDate.err;
  ProgramRun scene = RunProgram(
      TESSARY_EXE, {"--check", "--scene", content + "/scenes/app.json", "--assets-dir", assets});
  EXPECT_EQ(scene.status, 0) << scene.out << scene.err;

  // 7. preview: the app's scene with this catalogue, headless, to the game.
  fs::create_directories(dir.File("game"));
  tessary_test::WriteFile(dir.File("journey.script"), kJourney);
  std::string opener = kTools + " import --game-dir " + dir.File("game");
  tessary_test::HostRun run = tessary_test::RunHost(
      std::string(TESSARY_EXE) + " --headless --clock manual --seed 1 --scene " +
          tessary_test::Quote(content + "/scenes/app.json") + " --assets-dir " +
          tessary_test::Quote(assets) + " --script " + dir.File("journey.script") + " --events " +
          dir.File("events.jsonl") + " --data-dir " + dir.File("data") + " --game-dir " +
          dir.File("game") + " --open-with " + tessary_test::Quote(opener),
      dir.File("events.jsonl"), dir.File("stderr.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.Count("error"), 0u) << run.stderrText;

  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 2u) << run.stderrText;
  EXPECT_EQ(TextAt(dumps[0]["state"], "/Canvas/Catalogue/List/Content/Card-glowMushrooms/Name"),
            "Glow Mushrooms");
  EXPECT_EQ(TextAt(dumps[1]["state"], "/Canvas/Addon/Header/Title"), "Glow Mushrooms");

  ASSERT_EQ(run.Count("open_file"), 1u) << run.stderrText;
  EXPECT_EQ(run.Of("open_file")[0]["path"], dir.File("data/glow-mushrooms.mcaddon"));
  ASSERT_EQ(run.Count("opener_end"), 1u) << run.stderrText;
  EXPECT_EQ(run.Of("opener_end")[0]["status"], 0);
  auto manifest =
      nlohmann::json::parse(tessary_test::ReadFile(addon + "/behavior_pack/manifest.json"));
  std::string installed =
      dir.File("game/behavior_packs/") + manifest["header"]["uuid"].get<std::string>() + "_1.0.0";
  EXPECT_TRUE(fs::exists(installed + "/functions/glow/start.mcfunction")) << run.stderrText;
}

}  // namespace
