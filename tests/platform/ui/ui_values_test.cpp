// Values that scenes configure: colours, materials, and how they read, write and copy.
#include <gtest/gtest.h>

#include "platform/core/field_json.h"
#include "platform/core/scene.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/register_ui_types.h"

namespace platform {
namespace {

// Colours come as three or four numbers from 0 to 1, or as "#" with six or eight hex digits in
// either case. A missing alpha means opaque. Hex pairs are divided by 255, so 80 is 128 / 255,
// about 0.502, and not exactly one half.
TEST(ColorField, ReadsArraysAndHexAndRejectsTheRest) {
  struct Case {
    const char* json;
    bool ok;
    Color expected;
  };
  const Case cases[] = {
      {R"([0.5, 0.25, 0, 1])", true, {0.5f, 0.25f, 0, 1}},
      {R"([1, 0, 0])", true, {1, 0, 0, 1}},
      {R"("#FF8000")", true, {1, 128 / 255.0f, 0, 1}},
      {R"("#ff800080")", true, {1, 128 / 255.0f, 0, 128 / 255.0f}},
      {R"("#FF80")", false, {}},
      {R"("#GG8000")", false, {}},
      {R"("FF8000")", false, {}},
      {R"([1, 0])", false, {}},
      {R"([255, 0, 0])", false, {}},  // channels are 0..1, not bytes
      {R"([0, -0.5, 0])", false, {}},
      {R"({"r": 1})", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Color color;
    ReadContext ctx("test.json");
    if (c.ok) {
      FieldTraits<Color>::Read(color, Json::parse(c.json), ctx);
      EXPECT_FLOAT_EQ(color.r, c.expected.r);
      EXPECT_FLOAT_EQ(color.g, c.expected.g);
      EXPECT_FLOAT_EQ(color.b, c.expected.b);
      EXPECT_FLOAT_EQ(color.a, c.expected.a);
    } else {
      // Bad input has to throw; a silent fallback to some default colour would fail here.
      EXPECT_THROW(FieldTraits<Color>::Read(color, Json::parse(c.json), ctx), SceneError);
    }
  }
}

// Each byte becomes a fraction and must come back as the same byte, so 12 (18 / 255) may not slip
// to 11 through rounding. The digits are in upper case because ToHex writes them so.
TEST(ColorField, HexRoundTrips) {
  Color c;
  ASSERT_TRUE(Color::ParseHex("#12ABEF80", c));
  EXPECT_EQ(c.ToHex(), "#12ABEF80");
}

class MaterialScene : public ::testing::Test {
 protected:
  // The registry is one instance for the whole process, so registering again before each test has
  // to be harmless.
  void SetUp() override { RegisterUiTypes(TypeRegistry::Instance()); }

  void Load(const char* text) { SceneLoader::LoadJson(Json::parse(text), "test.json", scene); }
  // The path must name an existing object, because the result of Find is used at once.
  Image* ImageAt(const char* path) { return scene.Find(path)->GetComponent<Image>(); }

  Scene scene;
};

TEST_F(MaterialScene, NamedMaterialsAreSharedAndInlineOnesOwned) {
  Load(R"({"format": 1,
    "assets": {"materials": {"blur": {"_Size": 3}}},
    "objects": [
      {"name": "A", "components": [{"type": "Image", "fields": {"material": "$blur"}}]},
      {"name": "B", "components": [{"type": "Image", "fields": {"material": "$blur"}}]},
      {"name": "C", "components": [{"type": "Image", "fields": {"material": {"_Size": 1.5}}}]}]})");
  auto a = ImageAt("/A")->GetMaterial();
  auto b = ImageAt("/B")->GetMaterial();
  auto c = ImageAt("/C")->GetMaterial();
  ASSERT_TRUE(a && b && c);
  // Compares pointers, not values: both images hold the same material, so a change made through
  // one shows in the other.
  EXPECT_EQ(a, b);
  EXPECT_FLOAT_EQ(a->GetFloat(Material::kBlurSize), 3);
  EXPECT_FLOAT_EQ(c->GetFloat(Material::kBlurSize), 1.5f);

  // A copy changes alone, and is no longer written back as the shared asset.
  auto own = std::make_shared<Material>(*a);
  own->SetFloat(Material::kBlurSize, 8);
  EXPECT_FLOAT_EQ(a->GetFloat(Material::kBlurSize), 3);
  // A shared material is written as a reference to its asset, an owned one as its properties.
  EXPECT_EQ(WriteValue(a), "$blur");
  EXPECT_EQ(WriteValue(own), Json::parse(R"({"_Size": 8})"));
  EXPECT_FALSE(own->HasProperty("_Other"));
  // A property that was never set reads as 0, so only HasProperty can tell it from one set to 0.
  EXPECT_FLOAT_EQ(own->GetFloat("_Other"), 0);
}

// The pointer leads to the innermost value at fault. An unknown reference is reported at the field
// that holds it, a value of the wrong type at its own key. A bad asset is reported even when no
// object uses it.
TEST_F(MaterialScene, BadMaterialsNameTheirPlace) {
  struct Case {
    const char* scene;
    const char* pointer;
  };
  const Case cases[] = {
      {R"({"format": 1, "objects": [{"name": "A", "components": [
          {"type": "Image", "fields": {"material": "$missing"}}]}]})",
       "/objects/0/components/0/fields/material"},
      {R"({"format": 1, "objects": [{"name": "A", "components": [
          {"type": "Image", "fields": {"material": {"_Size": "big"}}}]}]})",
       "/objects/0/components/0/fields/material/_Size"},
      {R"({"format": 1, "assets": {"materials": {"blur": {"_Size": true}}}, "objects": []})",
       "/assets/materials/blur/_Size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    // A new scene for each case, so that whatever a failed load leaves behind cannot affect the
    // next.
    Scene fresh;
    try {
      SceneLoader::LoadJson(Json::parse(c.scene), "test.json", fresh);
      // Without this, a scene that loads without an error would pass unnoticed. The failure is not
      // fatal, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.Pointer(), c.pointer);
    }
  }
}

TEST_F(MaterialScene, ImageSettersClampAndKeepRuntimeSpritesAlive) {
  Load(R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Image"}]}]})");
  Image* image = ImageAt("/A");
  image->SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 1);
  image->SetFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0);

  // A weak pointer watches the sprite without keeping it alive. When the block below ends, the
  // local owners are gone and the image alone must hold the sprite.
  std::weak_ptr<Sprite> weak;
  {
    auto texture = std::make_shared<Texture>();
    auto sprite = Sprite::Create(texture, {0, 0, 4, 4});
    weak = sprite;
    image->SetSprite(sprite);
  }
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(image->GetSprite(), weak.lock().get());
  // The cast picks the overload for plain pointers, as a bare nullptr would match the shared
  // pointer one too. Setting null through it must also release the sprite the image owned.
  image->SetSprite(static_cast<Sprite*>(nullptr));
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace platform
