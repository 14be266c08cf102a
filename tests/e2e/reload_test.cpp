// The script command `reload`: a new launch on the same data folder that reads the scene and the
// stored settings again, and a scene with an error that leaves the running one in place. The
// scene is edited while it runs by another process, as an editor would: the app's link opener
// runs a small shell script (--open-url-with), and the script waits for it to end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/fixtures/dump_tree.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::WriteFile;

// A label, the sound toggle (its state is a stored setting) and the link opener that edits.
std::string Scene(const std::string& text, const std::string& fontSize = "60") {
  return R"({"format": 1, "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Label", "components": [{"type": "Text",
                                        "fields": {"text": ")" +
         text + R"(", "fontSize": )" + fontSize + R"(}}]},
      {"name": "Sound", "components": [{"type": "Toggle"}, {"type": "Audio.AudioToggleButton"}]},
      {"name": "Editor", "components": [{"type": "LinkOpener"}]}]}]})";
}

// Saved as editors save: a copy renamed over the file.
void Save(const std::string& path, const std::string& content) {
  WriteFile(path + ".tmp", content);
  std::filesystem::rename(path + ".tmp", path);
}

std::string Text(const nlohmann::json& dump) {
  const nlohmann::json* fields = tessary_test::Fields(dump["state"], "Text");
  return fields ? (*fields)["text"].get<std::string>() : "";
}

TEST(ReloadTest, ANewLaunchReadsTheEditedSceneAndTheStoredSettingsAndABrokenEditKeepsTheRun) {
  tessary_test::TempDir dir;
  const std::string scene = dir / "scene.json";
  WriteFile(scene, Scene("first"));
  WriteFile(dir / "second.json", Scene("second"));
  WriteFile(dir / "broken.json", Scene("broken", "\"big\""));
  // Saved as editors save: a copy renamed over the scene.
  WriteFile(dir / "edit.sh", "#!/bin/sh\ncp '" + dir.Path() + "/'\"$1\".json '" + scene +
                                 ".tmp' && mv '" + scene + ".tmp' '" + scene + "'\n");
  std::filesystem::permissions(dir / "edit.sh", std::filesystem::perms::owner_all);

  auto run = tessary_test::RunHeadlessScript(scene, R"(frames 1
call /Canvas/Sound SetIsOn true
call /Canvas/Editor OpenLink broken
wait-for 10s opener_end status=0
reload
dump /Canvas/Label
dump /ReloadError
call /Canvas/Editor OpenLink second
wait-for 10s opener_end status=0
reload
frames 1
dump /Canvas/Label
dump /Canvas/Sound
)",
                                             dir.Path(), "--open-url-with " + dir / "edit.sh");

  // The broken edit is the script's one error.
  EXPECT_EQ(run.exitCode, 3) << run.stderrText;
  const std::string error = scene +
                            ": at /objects/0/children/0/components/0/fields/fontSize: expected an "
                            "integer";
  EXPECT_EQ(run.stderrText, "tessary: " + error + "\n");
  ASSERT_EQ(run.Count("error"), 1u);
  EXPECT_EQ(run.Of("error")[0]["type"], "SceneError");
  EXPECT_EQ(run.Of("error")[0]["message"], error);
  EXPECT_EQ(run.Count("reload"), 2u);
  // A launch writes its seed: the first, and the one the good edit made.
  EXPECT_EQ(run.Count("seed"), 2u);

  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(Text(dumps[0]), "first") << "the scene before the broken edit runs on";
  // The error is shown over the running scene, its file and place named.
  std::string shown;
  tessary_test::Walk(dumps[1]["state"], [&shown](const nlohmann::json& node) {
    if (auto* text = tessary_test::Fields(node, "Text")) shown += (*text)["text"];
  });
  EXPECT_NE(shown.find(error), std::string::npos) << shown;
  EXPECT_EQ(Text(dumps[2]), "second");
  // Muted in the first launch; the new launch reads the stored choice.
  const nlohmann::json* toggle = tessary_test::Fields(dumps[3]["state"], "Toggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ((*toggle)["isOn"], true);
}

// The app's own scene: a new launch reads the consent the first one stored, as a second start of
// the app does, and so begins past the consent page.
TEST(ReloadTest, TheAppSceneStartsAnewPastTheConsentItStored) {
  tessary_test::TempDir dir;
  auto run = tessary_test::RunHeadlessScript(
      TESSARY_SOURCE_DIR "/content/scenes/app.json",
      R"(wait-for 5s /Canvas/Consent/AcceptButton activeInHierarchy=true
dump /Canvas/Consent
tap /Canvas/Consent/AcceptButton
frames 5
reload
frames 3
dump /Canvas/Consent
)",
      dir.Path(), "--open-with ''");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.Count("seed"), 2u);
  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["state"]["activeInHierarchy"], true);
  EXPECT_EQ(dumps[1]["state"]["activeInHierarchy"], false);
}

// --watch in a window (SDL's displayless driver): another process saves the scene while it runs,
// once the script has dumped what it shows; the script waits for the new run's state.
TEST(ReloadTest, WatchStartsTheWindowsRunAnewOnASaveAndShowsABrokenSaveOverIt) {
  tessary_test::TempDir dir;
  const std::string scene = dir / "scene.json";
  WriteFile(scene, Scene("first"));
  WriteFile(dir / "script.txt", R"(dump /Canvas/Label
wait-for 30s /Canvas/Label text=second
dump /Canvas/Label
wait-for 30s /ReloadError activeInHierarchy=true
dump /ReloadError
dump /Canvas/Label
quit
)");
  const std::string events = dir / "events.jsonl";
  auto host = std::async(std::launch::async, [&] {
    return tessary_test::RunHost("SDL_VIDEODRIVER=dummy " + std::string(TESSARY_EXE) +
                                     " --watch --screen 540x960 --scene " + scene + " --script " +
                                     dir / "script.txt" + " --events " + events + " --data-dir " +
                                     dir / "data" + " --open-with ''",
                                 events, dir / "stderr.txt");
  });
  // Until the run has written `count` dumps (whole lines), or the host ended.
  auto dumped = [&](size_t count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           host.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
      std::string log = std::filesystem::exists(events) ? tessary_test::ReadFile(events) : "";
      size_t found = 0;
      for (size_t at = log.find("\"event\":\"dump\""); at != std::string::npos;
           at = log.find("\"event\":\"dump\"", at + 1))
        if (log.find('\n', at) != std::string::npos) ++found;
      if (found >= count) return true;
    }
    return false;
  };
  ASSERT_TRUE(dumped(1));
  Save(scene, Scene("second"));
  ASSERT_TRUE(dumped(2));
  Save(scene, Scene("second", "\"big\""));
  auto run = host.get();

  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string error = scene +
                            ": at /objects/0/children/0/components/0/fields/fontSize: expected an "
                            "integer";
  EXPECT_NE(run.stderrText.find("tessary: " + scene + " changed: starting the scene anew\n"),
            std::string::npos)
      << run.stderrText;
  EXPECT_NE(run.stderrText.find("tessary: " + error + "\n"), std::string::npos) << run.stderrText;
  auto reloads = run.Of("reload");
  ASSERT_EQ(reloads.size(), 2u);
  EXPECT_EQ(reloads[0]["cause"], "watch");
  EXPECT_EQ(reloads[0]["files"], nlohmann::json::array({scene}));
  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(Text(dumps[0]), "first");
  EXPECT_EQ(Text(dumps[1]), "second");
  std::string shown;
  tessary_test::Walk(dumps[2]["state"], [&shown](const nlohmann::json& node) {
    if (auto* text = tessary_test::Fields(node, "Text")) shown += (*text)["text"];
  });
  EXPECT_NE(shown.find(error), std::string::npos) << shown;
  EXPECT_EQ(Text(dumps[3]), "second") << "the run before goes on under the error";
}

}  // namespace
