// A scene parsed and its pictures decoded ahead of the load: the load takes what is unchanged
// since and reads the rest itself, so the scene, its errors and the picture budget come out as
// without a prefetch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/scene_error.h"
#include "platform/core/scene_loader.h"
#include "platform/pictures/image_file.h"
#include "platform/render/scene_prefetch.h"
#include "platform/ui/sprite.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using nlohmann::json;

class ScenePrefetchTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::create_directories(assets + "/images");
    platform::SceneLoader::SetAssetRoot(assets);
  }

  // A PNG at images/NAME whose pixels depend on `seed`.
  platform::Texture Picture(const std::string& name, int width, int height, int seed) {
    platform::Texture t;
    t.width = width;
    t.height = height;
    for (int p = 0; p < width * height * 4; ++p) t.rgba.push_back(static_cast<uint8_t>(p * seed));
    platform::ImageFile::SavePng(t, assets + "/images/" + name);
    return t;
  }

  // Writes the scene file with these sprites, and more in an asset file beside it if given; its
  // path.
  std::string Scene(const json& sprites, const json& inAssetFile = nullptr) {
    json scene = {{"format", 1}, {"assets", {{"sprites", sprites}}}, {"objects", json::array()}};
    if (!inAssetFile.is_null()) {
      tessary_test::WriteFile(data.File("more.json"), json{{"sprites", inAssetFile}}.dump());
      scene["assetFiles"] = {"more.json"};
    }
    const std::string path = data.File("scene.json");
    tessary_test::WriteFile(path, scene.dump());
    return path;
  }

  platform::ScenePrefetch Prefetch(const std::string& scene) {
    return platform::ScenePrefetch(scene, runtime->GetSceneSettings());
  }

  // The load's SceneError message, or "" when it loaded.
  std::string Load(const std::string& scene) {
    try {
      platform::SceneLoader::LoadFile(scene, runtime->GetScene());
    } catch (const platform::SceneError& e) {
      return e.what();
    }
    return "";
  }

  const std::vector<uint8_t>& Pixels(const std::string& sprite) {
    auto* asset = static_cast<platform::Sprite*>(
        runtime->GetScene().FindAsset(platform::Sprite::AssetKind(), sprite));
    EXPECT_NE(asset, nullptr) << sprite;
    static const std::vector<uint8_t> none;
    return asset ? asset->texture->rgba : none;
  }
};

TEST_F(ScenePrefetchTest, TheLoadTakesUnchangedPicturesAndDecodesChangedOnesAgain) {
  // More files than decoding threads, a third of them named by the asset file, two sprites cut
  // from one picture.
  std::vector<platform::Texture> written;
  json sprites, more;
  for (int i = 0; i < 12; ++i) {
    const std::string file = "p" + std::to_string(i) + ".png";
    written.push_back(Picture(file, 4 + i, 3 + i, i + 1));
    (i < 8 ? sprites : more)["s" + std::to_string(i)] = {{"file", "images/" + file}};
  }
  sprites["cut"] = {{"file", "images/p0.png"}, {"rect", {0, 0, 2, 2}}};
  const std::string scene = Scene(sprites, more);
  auto pictures = Prefetch(scene);
  pictures.Wait();
  // Changed after the prefetch read them: rewritten in place with other pixels of the same size,
  // and replaced by another file.
  written[3] = Picture("p3.png", 4 + 3, 3 + 3, 77);
  const platform::Texture other = Picture("other.png", 5, 5, 99);
  std::filesystem::rename(assets + "/images/other.png", assets + "/images/p5.png");
  written[5] = other;

  ASSERT_EQ(Load(scene), "");
  EXPECT_EQ(pictures.Taken(), 10u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(Pixels("s" + std::to_string(i)), written[i].rgba) << "s" << i;
  EXPECT_EQ(Pixels("cut"), written[0].rgba);

  // The prefetch ended with that load: the next one decodes every file itself.
  written[0] = Picture("p0.png", 6, 6, 5);
  ASSERT_EQ(Load(scene), "");
  EXPECT_EQ(Pixels("s0"), written[0].rgba);
  EXPECT_EQ(pictures.Taken(), 10u);
}

TEST_F(ScenePrefetchTest, ABadPictureAndTheBudgetFailTheLoadAsWithoutAPrefetch) {
  Picture("good.png", 8, 8, 3);
  Picture("wide.png", 40, 30, 4);
  tessary_test::WriteFile(assets + "/images/bad.png", "not a picture");
  const json bad = {{"a", {{"file", "images/good.png"}}}, {"b", {{"file", "images/bad.png"}}}};
  const json wide = {{"a", {{"file", "images/good.png"}}}, {"c", {{"file", "images/wide.png"}}}};
  // (40 x 30 + 8 x 8) pixels, two copies of 4 bytes each: 10112 bytes, over this budget.
  runtime->GetSceneSettings().pictureBudget = 10000;
  const json cases[] = {bad, wide};
  for (size_t i = 0; i < 2; ++i) {
    const std::string scene = Scene(cases[i]);
    const std::string without = Load(scene);
    ASSERT_NE(without, "");
    auto pictures = Prefetch(scene);
    EXPECT_EQ(Load(scene), without);
    // Past the budget nothing was decoded ahead; the bad file's neighbour was.
    EXPECT_EQ(pictures.Taken(), i == 0 ? 1u : 0u) << without;
  }
  EXPECT_NE(Load(Scene(bad)).find("bad.png"), std::string::npos);
}

TEST_F(ScenePrefetchTest, TheDocumentIsTakenOnceWhileTheSceneFileIsUnchanged) {
  Picture("a.png", 4, 4, 1);
  const std::string scene = Scene({{"a", {{"file", "images/a.png"}}}});
  {
    auto ahead = Prefetch(scene);
    auto document = platform::ScenePrefetch::TakeDocument(scene);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(*document, platform::SceneLoader::ParseFile(scene, "scene file"));
    EXPECT_FALSE(platform::ScenePrefetch::TakeDocument(scene).has_value());
  }
  {
    auto ahead = Prefetch(scene);
    ahead.Wait();
    // Rewritten after it was read: the load reads it again.
    Scene({{"b", {{"file", "images/a.png"}}}});
    EXPECT_FALSE(platform::ScenePrefetch::TakeDocument(scene).has_value());
  }
  {
    // A file that does not parse leaves the load to say so.
    tessary_test::WriteFile(scene, "{\"format\": 1,");
    auto ahead = Prefetch(scene);
    EXPECT_FALSE(platform::ScenePrefetch::TakeDocument(scene).has_value());
    EXPECT_NE(Load(scene).find("valid JSON"), std::string::npos);
  }
}

}  // namespace
