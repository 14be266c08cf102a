// The files a scene is read from: the scene, its asset files and the pictures both name, found as
// the loader finds them, and as much of that as can be read when a file is broken.
#include "platform/core/scene_sources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures/temp_dir.h"

namespace {

using Files = std::vector<std::string>;
using tessary_test::WriteFile;

class SceneSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir / "scenes/more"); }

  // Must stay above scene and assets: members are initialised in the order they are declared, and
  // both paths are built from dir.
  tessary_test::TempDir dir;
  const std::string scene = dir / "scenes/app.json";
  const std::string assets = dir / "assets";
};

TEST_F(SceneSourcesTest, TheSceneItsAssetFilesAndEveryPictureTheyName) {
  WriteFile(scene, R"({"format": 1,
    "assetFiles": ["catalogue.json", "more/../more/icons.json", "catalogue.json", 7],
    "assets": {"sprites": {"logo": {"file": "images/logo.png"},
                           "logoCut": {"file": "images/logo.png", "rect": [0, 0, 1, 1]}},
               "curves": {"ease": [[0, 0, 0, 1]]}},
    "objects": []})");
  WriteFile(dir / "scenes/catalogue.json", R"({
    "objects": {"cabin": {"type": "X", "fields": {"Images": ["$cabin1"]}}},
    "sprites": {"cabin1": {"file": "images/addons/cabin/1.png"},
                "cabinIcon": {"file": "images/addons/cabin/icon.png"}}})");
  WriteFile(dir / "scenes/more/icons.json", R"({"sprites": {"a": {"file": "images/logo.png"},
                                                             "b": {"file": "icons/b.png"}}})");
  // The order matters: the scene, its asset files, then the scene's pictures before those of the
  // asset files. Repeats appear once, as catalogue.json and images/logo.png do, the entry 7 is
  // skipped, and more/../more is reduced to more. Asset files are found beside the scene, pictures
  // under assets.
  EXPECT_EQ(platform::SceneSources::List(scene, assets),
            (Files{scene, dir / "scenes/catalogue.json", dir / "scenes/more/icons.json",
                   assets + "/images/logo.png", assets + "/images/addons/cabin/1.png",
                   assets + "/images/addons/cabin/icon.png", assets + "/icons/b.png"}));
}

// A scene being edited is often broken for a moment: what it still names is watched.
TEST_F(SceneSourcesTest, WhatCannotBeReadIsListedWithoutWhatItWouldName) {
  struct Case {
    const char* what;
    std::string scene, catalogue;
    // A file that does not parse is still listed itself, but adds nothing it names. The first
    // scene lacks its closing brace, so even catalogue.json is left out. The broken catalogue is
    // listed without c.png, while the scene's own s.png stays.
    Files expected;
  } cases[] = {
      {"a scene that is not JSON",
       R"({"format": 1, "assetFiles": ["catalogue.json"],)",
       "{}",
       {scene}},
      {"a scene with no asset files", R"({"format": 1, "assets": {"sprites": 3}})", "{}", {scene}},
      {"an asset file that is not JSON",
       R"({"assetFiles": ["catalogue.json"], "assets": {"sprites": {"s": {"file": "s.png"}}}})",
       R"({"sprites": {"c": {"file": "c.png"})",
       {scene, dir / "scenes/catalogue.json", assets + "/s.png"}},
      {"a missing asset file and a sprite without a file",
       R"({"assetFiles": ["missing.json"], "assets": {"sprites": {"s": {"rect": [0, 0, 1, 1]}}}})",
       "{}",
       {scene, dir / "scenes/missing.json"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(scene, c.scene);
    // Written for each case, so where the catalogue is not expected, the reason is what the scene
    // says and not a file that is absent.
    WriteFile(dir / "scenes/catalogue.json", c.catalogue);
    EXPECT_EQ(platform::SceneSources::List(scene, assets), c.expected);
  }
  // With no scene on disk the list still holds its path, so a caller can notice the file when it
  // returns.
  std::filesystem::remove(scene);
  EXPECT_EQ(platform::SceneSources::List(scene, assets), Files{scene});
}

}  // namespace
