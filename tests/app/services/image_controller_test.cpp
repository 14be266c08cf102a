// Fitting pictures into the controller's box, keeping their aspect.
#include <gtest/gtest.h>

#include <cmath>

#include "app/services/image_controller.h"
#include "app/services/register_service_types.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/register_ui_types.h"
#include "platform/ui/sprite.h"

namespace {

using platform::Rect;
using platform::RectTransforms;
using platform::Sprite;
using platform::Texture;
using platform::Vector2;

// One scene holds a canvas and a single object that carries both the image and the controller. A
// test hands the controller a picture, then reads the resulting size from the layout and the
// announced sizes from `raised`. Members are destroyed in reverse order, so `sizeChanges` goes
// before the vector its handler writes to, and the scene goes last.
class ImageControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterUiTypes(platform::TypeRegistry::Instance());
    Services::RegisterServiceTypes(platform::TypeRegistry::Instance());
    auto* canvas = scene.CreateObject("Canvas");
    scene.AddComponent<platform::Canvas>(canvas);
    picture = scene.CreateObject("Picture", canvas);
    image = scene.AddComponent<platform::Image>(picture);
    controller = scene.AddComponent<ImageController>(picture);
    sizeChanges =
        controller->OnImageSizeChanged.Add([this](Vector2 size) { raised.push_back(size); });
  }

  // The tests look at dimensions only, so the texture gets no pixels. Its size is cut to whole
  // numbers while the sprite's rect keeps the floats; the tests pass whole numbers, so both agree.
  static std::shared_ptr<Sprite> Picture(float width, float height) {
    auto texture = std::make_shared<Texture>();
    texture->width = static_cast<int>(width);
    texture->height = static_cast<int>(height);
    return Sprite::Create(texture, {0, 0, width, height});
  }

  platform::Scene scene;
  platform::ScreenObject* picture = nullptr;
  platform::Image* image = nullptr;
  ImageController* controller = nullptr;
  std::vector<Vector2> raised;
  platform::ScopedConnection sizeChanges;
};

TEST_F(ImageControllerTest, FitsAnyAspectIntoTheBox) {
  struct Case {
    Vector2 picture;
    Vector2 box;
    Vector2 expected;
  };
  // For 1000x500 in 640x360, full width gives a height of 640 * 500 / 1000 = 320, which fits. For
  // 500x1000 it would give 1280, over 360, so the height is held at 360 and the width becomes 360
  // * 500 / 1000 = 180.
  const Case cases[] = {
      {{1000, 500}, {640, 360}, {640, 320}},  // wider than the box: full width
      {{500, 1000}, {640, 360}, {180, 360}},  // taller: full height
      {{1600, 900}, {640, 360}, {640, 360}},  // the box's own aspect fills it
      {{300, 300}, {640, 360}, {360, 360}},  {{4000, 100}, {640, 360}, {640, 16}},
      {{1, 1000}, {640, 360}, {0.36f, 360}}, {{200, 100}, {100, 100}, {100, 50}},
      {{100, 200}, {100, 100}, {50, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.picture.x << "x" << c.picture.y << " in " << c.box.x << "x" << c.box.y);
    controller->neededWidth = c.box.x;
    controller->neededHeight = c.box.y;
    // One controller serves every row, so the sizes raised by the row before are dropped first;
    // the count of one below would otherwise fail from the second row on.
    raised.clear();
    controller->SetSprite(Picture(c.picture.x, c.picture.y));
    Vector2 size = RectTransforms::Size(*picture);
    EXPECT_NEAR(size.x, c.expected.x, 1e-3);
    EXPECT_NEAR(size.y, c.expected.y, 1e-3);
    // Never larger than the box, and the aspect is the picture's.
    EXPECT_LE(size.x, c.box.x + 1e-3);
    EXPECT_LE(size.y, c.box.y + 1e-3);
    EXPECT_NEAR(size.y / size.x, c.picture.y / c.picture.x, 1e-3);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], size);
  }
}

TEST_F(ImageControllerTest, StretchedAnchorsStillGiveTheFittedSize) {
  // With the anchors apart, sizeDelta is added to the span between them and is no longer the size
  // itself, so the fit can't just write 640x320 into it. No box is set here: the result rests on
  // the controller's default box.
  picture->SetAnchorMin({0, 0});
  picture->SetAnchorMax({1, 0.5f});
  picture->SetSizeDelta({0, 0});
  picture->MarkLayoutDirty();
  controller->SetSprite(Picture(1000, 500));
  EXPECT_EQ(RectTransforms::Size(*picture), (Vector2{640, 320}));
}

TEST_F(ImageControllerTest, SetTextureMakesACentredPictureOfTheWholeTexture) {
  auto texture = std::make_shared<Texture>();
  texture->width = 256;
  texture->height = 256;
  controller->SetTexture(texture);
  const Sprite* sprite = image->GetSprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, texture);
  EXPECT_EQ(sprite->rect, (Rect{0, 0, 256, 256}));
  EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, Sprite::kDefaultPixelsPerUnit);
  EXPECT_EQ(RectTransforms::Size(*picture), (Vector2{360, 360}));

  // Every call makes a new picture.
  controller->SetTexture(texture);
  // The texture is the same object both times, so a different sprite shows that none is kept and
  // reused per texture.
  EXPECT_NE(image->GetSprite(), sprite);
}

// As first written the fit divides by the picture's width; a picture without area would put
// non-numbers into the layout. It now leaves the size alone and raises nothing.
TEST_F(ImageControllerTest, PicturesWithoutAreaLeaveTheSizeAlone) {
  const Vector2 pictures[] = {{0, 100}, {100, 0}, {0, 0}};
  // An odd size that no fit into the box would produce, so any write to the layout shows up below.
  picture->SetSizeDelta({123, 45});
  picture->MarkLayoutDirty();
  for (Vector2 p : pictures) {
    SCOPED_TRACE(testing::Message() << p.x << "x" << p.y);
    EXPECT_NO_THROW(controller->SetSprite(Picture(p.x, p.y)));
    Vector2 size = RectTransforms::Size(*picture);
    EXPECT_EQ(size, (Vector2{123, 45}));
    EXPECT_TRUE(std::isfinite(picture->Rect().sizeDelta.x));
  }
  // No picture at all: the same.
  image->SetSprite(static_cast<Sprite*>(nullptr));
  // The picture was taken from the image directly, past the controller, so the fit has to be asked
  // for by hand.
  controller->SetAutoSize();
  EXPECT_EQ(RectTransforms::Size(*picture), (Vector2{123, 45}));
  // `raised` is not cleared between the attempts, so this covers the three empty pictures and the
  // missing one together.
  EXPECT_TRUE(raised.empty());
}

TEST_F(ImageControllerTest, InitializeFindsTheImageOnTheSameObject) {
  EXPECT_FALSE(controller->IsInitialized());
  controller->Initialize();
  // The second call checks that initializing again changes nothing. The other tests set pictures
  // without calling Initialize at all, so the setters must work without it.
  controller->Initialize();
  EXPECT_TRUE(controller->IsInitialized());
  EXPECT_EQ(controller->GetImage(), image);
}

}  // namespace
