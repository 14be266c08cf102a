// The memory budget of a scene's pictures: counted from the files' headers as twice their pixels
// (the decoded pixels and the renderer's copy), refused at load with the budget and the three
// largest pictures named, before anything is decoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/scene_error.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_settings.h"
#include "platform/pictures/image_file.h"
#include "platform/render/picture_budget.h"
#include "platform/ui/sprite.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using nlohmann::json;

class PictureBudgetTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::create_directories(assets + "/images");
    platform::SceneLoader::SetAssetRoot(assets);
  }

  // A PNG of `width` x `height` opaque grey pixels at images/NAME.
  void Picture(const std::string& name, int width, int height) {
    platform::Texture pixels{
        width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 200), name};
    platform::ImageFile::SavePng(pixels, assets + "/images/" + name);
  }

  json Scene(const json& sprites) {
    return {{"format", 1}, {"assets", {{"sprites", sprites}}}, {"objects", json::array()}};
  }

  // The load's SceneError message, or "" when it loaded.
  std::string LoadError(const json& sprites) {
    try {
      platform::SceneLoader::LoadJson(Scene(sprites), "budget.json", runtime->GetScene());
    } catch (const platform::SceneError& e) {
      return e.what();
    }
    return "";
  }

  void SetBudget(uint64_t bytes) { runtime->GetSceneSettings().pictureBudget = bytes; }
};

// Costs: wide 40 x 30 = 9600 bytes, square 20 x 20 = 3200, small 10 x 10 = 800, tiny 8 x 8 = 512;
// 14112 in all.
TEST_F(PictureBudgetTest, AScenePastTheBudgetFailsNamingItAndTheThreeLargest) {
  Picture("tiny.png", 8, 8);
  Picture("small.png", 10, 10);
  Picture("wide.png", 40, 30);
  Picture("square.png", 20, 20);
  json sprites = {{"a", {{"file", "images/tiny.png"}}},
                  {"b", {{"file", "images/small.png"}}},
                  {"c", {{"file", "images/wide.png"}}},
                  // Cut from the same picture: its pixels are counted once.
                  {"d", {{"file", "images/wide.png"}, {"rect", {0, 0, 10, 10}}}},
                  {"e", {{"file", "images/square.png"}}}};
  SetBudget(10240);
  EXPECT_EQ(LoadError(sprites),
            "budget.json: at /assets/sprites: expected pictures within the picture budget of "
            "10 KiB: the scene's 4 pictures cost 13.8 KiB in memory (their pixels and the "
            "renderer's copy); the "
            "largest: images/wide.png 40 x 30 (9.4 KiB), images/square.png 20 x 20 (3.1 KiB), "
            "images/small.png 10 x 10 (800 bytes)");
  // Refused before anything was added to the scene.
  EXPECT_EQ(runtime->GetScene().FindAsset(platform::Sprite::AssetKind(), "c"), nullptr);

  // Exactly the budget fits.
  SetBudget(14112);
  EXPECT_EQ(LoadError(sprites), "");
  EXPECT_NE(runtime->GetScene().FindAsset(platform::Sprite::AssetKind(), "c"), nullptr);
}

TEST_F(PictureBudgetTest, AFileThatIsNoPictureCountsNothingAndIsReportedAtItsEntry) {
  Picture("wide.png", 40, 30);
  tessary_test::WriteFile(assets + "/images/text.png", "not a picture");
  SetBudget(9600);
  std::string error =
      LoadError({{"a", {{"file", "images/wide.png"}}}, {"b", {{"file", "images/text.png"}}}});
  EXPECT_NE(error.find("at /assets/sprites/b/file: expected a PNG or JPEG picture"),
            std::string::npos)
      << error;
}

TEST_F(PictureBudgetTest, TheCheckOfASceneFileUsesTheBudgetItIsGiven) {
  Picture("wide.png", 40, 30);
  std::string file = data.File("scene.json");
  tessary_test::WriteFile(file, Scene({{"a", {{"file", "images/wide.png"}}}}).dump());
  platform::SceneSettings settings{assets, 9599};
  try {
    platform::SceneLoader::CheckFile(file, settings);
    ADD_FAILURE() << "the check passed over the budget";
  } catch (const platform::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("budget of 9.4 KiB"), std::string::npos) << e.what();
  }
  settings.pictureBudget = 9600;
  EXPECT_NO_THROW(platform::SceneLoader::CheckFile(file, settings));
}

// The pictures of the scene and of the asset files it names are one scene's: the budget counts
// them together, though each table alone would fit.
TEST_F(PictureBudgetTest, PicturesOfTheSceneAndItsAssetFilesCountTogether) {
  Picture("wide.png", 40, 30);
  Picture("square.png", 20, 20);
  std::string file = data.File("scene.json");
  json scene = Scene({{"a", {{"file", "images/wide.png"}}}});
  scene["assetFiles"] = {"more.json"};
  tessary_test::WriteFile(file, scene.dump());
  tessary_test::WriteFile(data.File("more.json"),
                          json({{"sprites", {{"b", {{"file", "images/square.png"}}}}}}).dump());
  try {
    platform::SceneLoader::CheckFile(file, {assets, 10000});
    ADD_FAILURE() << "the check passed over the budget";
  } catch (const platform::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("at /assets/sprites: expected pictures within the "
                                         "picture budget of 9.8 KiB: the scene's 2 pictures cost "
                                         "12.5 KiB"),
              std::string::npos)
        << e.what();
  }
  EXPECT_NO_THROW(platform::SceneLoader::CheckFile(file, {assets, 12800}));
}

TEST(PictureBudgetBytes, SizesAreWrittenInTheirLargestBinaryUnit) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  for (const Case& c :
       {Case{1, "1 byte"}, Case{1023, "1023 bytes"}, Case{1024, "1 KiB"}, Case{1536, "1.5 KiB"},
        Case{uint64_t{256} << 20, "256 MiB"}, Case{uint64_t{128} << 20, "128 MiB"},
        Case{uint64_t{3} << 29, "1.5 GiB"}, Case{uint64_t{2} << 40, "2 TiB"}}) {
    EXPECT_EQ(platform::PictureBudget::Bytes(c.bytes), c.text) << c.bytes;
  }
  // The largest picture allowed costs 128 MiB: two fit the default budget, three do not.
  EXPECT_EQ(platform::PictureBudget::Cost(4096, 4096), uint64_t{128} << 20);
  EXPECT_EQ(2 * platform::PictureBudget::Cost(4096, 4096),
            platform::SceneSettings::kDefaultPictureBudget);
}

}  // namespace
