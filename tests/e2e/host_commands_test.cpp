// The host's commands that read declarations and files without running the app: the component
// reference (--list-types) and the scene check (--check).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::ReadFile;
using tessary_test::WriteFile;

// Runs the built host twice, once per output form, and checks each only after a zero exit. The
// Markdown must match the checked-in docs/components.md byte for byte, so a change to a
// component's declaration that alters this output fails here until the document is regenerated.
TEST(ComponentReference, DocsComponentsMdIsTheGeneratedReference) {
  tessary_test::TempDir dir;
  // The redirection is part of the command, so the reference lands in its own file, apart from the
  // error text, and the comparison sees nothing but standard output.
  auto run = tessary_test::RunHost(
      std::string(TESSARY_EXE) + " --list-types --markdown > '" + dir.File("components.md") + "'",
      "", dir.File("stderr.txt"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole documents; the message
  // with the regeneration command is what shows.
  EXPECT_TRUE(ReadFile(dir.File("components.md")) ==
              ReadFile(TESSARY_SOURCE_DIR "/docs/components.md"))
      << "docs/components.md differs from the components' declarations; regenerate it from the "
         "build folder: hosts/tessary --list-types --markdown > ../docs/components.md";

  // The JSON form carries what a publisher needs: the values of an enumeration and defaults.
  run = tessary_test::RunHost(
      std::string(TESSARY_EXE) + " --list-types > '" + dir.File("types.json") + "'", "",
      dir.File("stderr.txt"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // `auto` copies the array out of the temporary parse result, which is gone after this statement.
  auto types = nlohmann::json::parse(ReadFile(dir.File("types.json")))["types"];
  // Starts as JSON null and stays null unless the loops find Text's alignment member, which is
  // what the assertion after them tests.
  nlohmann::json alignment;
  for (auto& type : types)
    if (type["name"] == "Text")
      for (auto& m : type["members"])
        if (m["name"] == "alignment") alignment = m;
  ASSERT_FALSE(alignment.is_null()) << "Text.alignment is listed";
  EXPECT_EQ(alignment["type"], "enum");
  EXPECT_EQ(alignment["values"].size(), 9u);
  // The default is given by name, not number, the same form a scene file uses: "MiddleCenter"
  // passes in the test below, while 12 is refused.
  EXPECT_EQ(alignment["default"], "UpperLeft");
}

// A sound device that opens leaves a file behind: SDL's disk driver writes what it plays there.
TEST(SceneCheck, ValidatesAsTheLoaderDoesWithoutRunningAnything) {
  // The button's onClick target is the button's own path from the root, /Canvas/Go, so the
  // reference resolves within this scene. The script cases reuse it so that only the script can
  // decide their result.
  const std::string good = R"({"format": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "Text", "fields": {"alignment": "MiddleCenter"}}]},
        {"name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
          {"target": "/Canvas/Go", "method": "Press"}]}}]}]}]})";
  // An empty `scene` selects the shipped demo. With exit code 0 the two message fields are not
  // looked at; in a failing case an empty `expected` matches any text.
  struct Case {
    const char* what;
    std::string scene;
    const char* script;  // null: none
    int exitCode;
    const char* pointer;  // with the file name, in the one error line
    const char* expected;
  };
  // Pointers count array items from 0: /objects/0/components/0/fields/onClick/0/target is the
  // target of the first onClick entry on the first object's first component. A script error is
  // located by file and line instead, as script.txt:1.
  const Case cases[] = {
      {"good scene", good, nullptr, 0, "", ""},
      {"the shipped demo", "", nullptr, 0, "", ""},
      {"unknown type",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", nullptr, 1,
       "at /objects/0/components/0/type", "expected a registered component type"},
      {"bad field value",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Text", "fields": {"alignment": 12}}]}]})",
       nullptr, 1, "at /objects/0/components/0/fields/alignment", "expected one of: UpperLeft"},
      {"unknown field",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Text", "fields": {"colour": 1}}]}]})",
       nullptr, 1, "at /objects/0/components/0/fields/colour", "expected a field of Text"},
      {"unresolved reference",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": "/Missing", "method": "Press"}]}}]}]})",
       nullptr, 1, "at /objects/0/components/0/fields/onClick/0/target",
       "expected a path to an existing object"},
      {"good scene, bad script", good, "tap\n", 1, "script.txt:1", ""},
      {"good scene and script", good, "wait 1\nquit\n", 0, "", ""},
      {"a scene with sounds", ReadFile(TESSARY_SOURCE_DIR "/content/scenes/services.json"), nullptr,
       0, "", ""},
      {"a sound that is no sound is still found, without the device",
       R"({"format": 1, "assets": {"sounds": {"tap": {"file": "images/logo.png"}}}, "objects": []})",
       nullptr, 1, "at /assets/sounds/tap/file", "expected a WAV or OGG sound"},
  };
  // Each case gets a fresh folder, so whatever the final existence checks find was left by that
  // case's run alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tessary_test::TempDir dir;
    std::string scene = std::string(TESSARY_SOURCE_DIR) + "/content/scenes/demo.json";
    if (!c.scene.empty()) {
      scene = dir.File("scene.json");
      WriteFile(scene, c.scene);
    }
    // HOME and XDG_DATA_HOME point at paths that are never created here, so a default data folder
    // made by the host would show up inside the temporary folder, as would sound.raw if the audio
    // device were opened.
    std::string command = "HOME='" + dir.File("home") + "' XDG_DATA_HOME='" + dir.File("xdg") +
                          "' SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + dir.File("sound.raw") +
                          "' " + TESSARY_EXE + " --check --scene '" + scene + "' --data-dir '" +
                          dir.File("data") + "'";
    if (c.script) {
      WriteFile(dir.File("script.txt"), c.script);
      command += " --script '" + dir.File("script.txt") + "'";
    }
    auto run = tessary_test::RunHost(command, "", dir.File("stderr.txt"));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
    if (c.exitCode != 0) {
      EXPECT_NE(run.stderrText.find(c.pointer), std::string::npos) << run.stderrText;
      EXPECT_NE(run.stderrText.find(c.expected), std::string::npos) << run.stderrText;
      // Only a scene written by this case is looked for by path; with a script, the error names
      // the script file instead.
      if (!c.scene.empty() && !c.script) {
        EXPECT_NE(run.stderrText.find(scene + ": "), std::string::npos) << "names the file";
      }
    }
    // No data folder, default or given, no sound device, and nothing else beside the inputs.
    for (const char* untouched : {"data", "home", "xdg", "sound.raw"})
      EXPECT_FALSE(std::filesystem::exists(dir.File(untouched))) << untouched;
  }
}

}  // namespace
