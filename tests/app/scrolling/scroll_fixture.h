#pragma once
// A vertical page (a linked scroll view) holding a paragraph and a carousel of three pictures,
// on a half-resolution screen (one pixel = two UI units), driven by real pointer input through
// the event system on the manual clock.
//
// Canvas 1080 x 1920 units = 540 x 960 px. The page fills it; its content is 4000 units tall,
// its top on the page's top. The paragraph covers the content's top 100..600 units, the
// carousel (600 x 400 units) 800..1200 units below the top, centred: in pixels x 120..420,
// y 360..560. Picture k sits at content x 300 + 600 k, so its position is x = -600 k, y = 0.
#include <gtest/gtest.h>

#include <vector>

#include "app/ui/fixed_scroll/fixed_scroll_rect_data.h"
#include "app/ui/fixed_scroll/fixed_scroll_rect_self_initialize.h"
#include "app/ui/linked_scroll/linked_scroll_rect.h"
#include "app/ui/linked_scroll/linked_scroll_rect_data.h"
#include "platform/core/scene.h"
#include "platform/input/input_queue.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "tests/fixtures/app_fixture.h"

namespace tessary_test {

// The real carousel, counting the drag calls it receives (from the event system or a link).
class CountingCarousel : public UI::FixedScroll::FixedScrollRectSelfInitialize {
 public:
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(platform::PointerEventData& e) override {
    ++begins;
    FixedScrollRectSelfInitialize::OnBeginDrag(e);
  }
  void OnDrag(platform::PointerEventData& e) override {
    ++drags;
    FixedScrollRectSelfInitialize::OnDrag(e);
  }
  void OnEndDrag(platform::PointerEventData& e) override {
    ++ends;
    FixedScrollRectSelfInitialize::OnEndDrag(e);
  }
};

class ScrollFixture : public AppFixture {
 protected:
  static constexpr float kPictureWidth = 600;
  // Press points in pixels: on the paragraph (the page's own) and on the carousel's middle.
  static constexpr platform::Vector2 kOnParagraph{270, 800};
  static constexpr platform::Vector2 kOnCarousel{270, 460};

  struct Options {
    bool carouselData = true;
    float decelerationRate = 10;
    float minLerpedMagnitude = 0.25f;
    bool pageData = true;
    bool linkToCarousel = true;
    bool linkToItself = false;
    std::vector<bool> picturesActive{true, true, true};
  };

  void SetUp() override {
    AppFixture::SetUp();
    platform::Screen::SetSize(540, 960);
  }

  void Build(const Options& o) {
    auto& scene = runtime->GetScene();
    scene.BeginLoad();
    auto* canvas = scene.CreateObject("Canvas");
    scene.AddComponent<platform::Canvas>(canvas);

    page = scene.CreateObject("Page", canvas);
    page->SetRect(Stretch());
    scene.AddComponent<platform::Image>(page);
    pageContent = scene.CreateObject("Content", page);
    platform::RectTransform c;
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 4000};
    pageContent->SetRect(c);
    auto* paragraph = scene.CreateObject("Paragraph", pageContent);
    paragraph->SetRect(Top(-100, 1000, 500));
    scene.AddComponent<platform::Image>(paragraph);

    carouselObject = scene.CreateObject("Carousel", pageContent);
    carouselObject->SetRect(Top(-800, kPictureWidth, 400));
    scene.AddComponent<platform::Image>(carouselObject);
    carouselContent = scene.CreateObject("Content", carouselObject);
    platform::RectTransform cc;
    cc.anchorMin = cc.anchorMax = {0, 0.5f};
    cc.pivot = {0, 0.5f};
    cc.sizeDelta = {kPictureWidth * static_cast<float>(o.picturesActive.size()), 400};
    carouselContent->SetRect(cc);
    pictures.clear();
    for (size_t k = 0; k < o.picturesActive.size(); ++k) {
      auto* picture = scene.CreateObject("Picture" + std::to_string(k), carouselContent);
      platform::RectTransform p;
      p.anchorMin = p.anchorMax = {0, 0.5f};
      p.pivot = {0.5f, 0.5f};
      p.anchoredPosition = {kPictureWidth / 2 + kPictureWidth * static_cast<float>(k), 0};
      p.sizeDelta = {kPictureWidth, 400};
      picture->SetRect(p);
      scene.AddComponent<platform::Image>(picture);
      picture->SetActive(o.picturesActive[k]);
      pictures.push_back(picture);
    }
    if (o.carouselData) {
      auto* data = scene.AddComponent<UI::FixedScroll::FixedScrollRectData>(carouselObject);
      data->decelerationRate = o.decelerationRate;
      data->minLerpedMagnitude = o.minLerpedMagnitude;
    }
    carousel = static_cast<CountingCarousel*>(
        scene.AddComponent(carouselObject, std::make_unique<CountingCarousel>(),
                           "UI.FixedScroll.FixedScrollRectSelfInitialize"));
    carousel->SetContent(carouselContent);
    carousel->SetVertical(false);
    carousel->SetInertia(false);
    carouselChanges.clear();
    listening.push_back(
        carousel->OnNowChildChange.Add([this](int k) { carouselChanges.push_back(k); }));

    if (o.pageData) {
      pageData = scene.AddComponent<UI::LinkedScroll::LinkedScrollRectData>(page);
      pageData->linkedScrollRect = o.linkToCarousel ? carousel : nullptr;
    }
    linked = scene.AddComponent<UI::LinkedScroll::LinkedScrollRect>(page);
    linked->SetContent(pageContent);
    linked->SetHorizontal(false);
    linked->SetInertia(false);
    if (o.pageData && o.linkToItself) pageData->linkedScrollRect = linked;
    scene.EndLoad();
    Frames(1);  // the carousel finds its positions
  }

  // Press at `from`, move through `moves` (pixels relative to the press), one a frame, then
  // release at the last point unless told not to.
  void Drag(platform::Vector2 from, const std::vector<platform::Vector2>& moves,
            bool release = true) {
    platform::InputQueue::PointerDown(from);
    Frames(1);
    platform::Vector2 at = from;
    for (auto m : moves) {
      at = from + m;
      platform::InputQueue::PointerMove(at);
      Frames(1);
    }
    if (release) {
      platform::InputQueue::PointerUp(at);
      Frames(1);
    }
  }
  // Runs frames until the carousel's glide has ended (at most five seconds of frames).
  void Settle() {
    for (int i = 0; i < 300 && carousel->IsGliding(); ++i) Frames(1);
  }
  float CarouselX() const { return carouselContent->Rect().anchoredPosition.x; }
  platform::Vector2 PagePosition() const { return pageContent->Rect().anchoredPosition; }

  static platform::RectTransform Stretch() {
    platform::RectTransform r;
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    return r;
  }
  // Centred horizontally, its top `top` units from the parent's top.
  static platform::RectTransform Top(float top, float width, float height) {
    platform::RectTransform r;
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.pivot = {0.5f, 1};
    r.anchoredPosition = {0, top};
    r.sizeDelta = {width, height};
    return r;
  }

  platform::ScreenObject* page = nullptr;
  platform::ScreenObject* pageContent = nullptr;
  platform::ScreenObject* carouselObject = nullptr;
  platform::ScreenObject* carouselContent = nullptr;
  std::vector<platform::ScreenObject*> pictures;
  CountingCarousel* carousel = nullptr;
  UI::LinkedScroll::LinkedScrollRect* linked = nullptr;
  UI::LinkedScroll::LinkedScrollRectData* pageData = nullptr;
  std::vector<int> carouselChanges;
};

}  // namespace tessary_test
