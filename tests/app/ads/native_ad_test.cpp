// The native-ad pool over the fake AdMob network: loads per free container, spares, clicks, and
// how each container shows the parts an ad has.
#include <gtest/gtest.h>

#include "app/ads/admob/native_ad.h"
#include "app/ads/native/native_components_container.h"
#include "app/ads/native_ad_mediation.h"
#include "app/services/image_controller.h"
#include "platform/ads/native_element_registry.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/text.h"
#include "tests/app/ads/ads_fixture.h"

namespace {

using namespace ads_test;
using AD::Native::NativeComponentsContainer;
using platform::ads::NativeAssets;
using platform::ads::NativeElementRegistry;

// The pixel buffer holds four bytes per pixel, every byte 200, so an 8 x 8 texture gets 256 bytes.
// Nothing checks the pixels: `source` is what tells the textures apart in assertions.
std::shared_ptr<platform::Texture> MakeTexture(int w, int h, const std::string& source) {
  auto texture = std::make_shared<platform::Texture>();
  texture->width = w;
  texture->height = h;
  texture->rgba.assign(static_cast<size_t>(w * h * 4), 200);
  texture->source = source;
  return texture;
}

// Fills every part of an ad and puts `name` into each, so a headline or texture source found in a
// view tells which ad it came from. The two images differ in size and source, which lets a test
// see that the first one was taken.
NativeAssets Ad(const std::string& name) {
  NativeAssets a;
  a.headline = name + " headline";
  a.body = name + " body";
  a.advertiser = name + " advertiser";
  a.callToAction = "Install " + name;
  a.icon = MakeTexture(8, 8, name + "-icon");
  a.images = {MakeTexture(16, 9, name + "-image"), MakeTexture(4, 4, name + "-second")};
  a.adChoicesLogo = MakeTexture(4, 4, name + "-adchoices");
  return a;
}

class NativeAdTest : public AdsFixture {
 protected:
  // Plain pointers to components that live in the scene; they are of no use once that scene has
  // been torn down.
  struct View {
    NativeComponentsContainer* container;
    platform::Text *advertiser, *body, *headline, *button;
    ImageController *icon, *image, *adChoices;
  };

  // Each view goes into `views` and into `controller->nativeAdViews` in the same step, so index i
  // means the same container in both.
  void BuildNativeViews(platform::Scene& scene, platform::ScreenObject* canvas,
                        int count) override {
    for (int i = 0; i < count; ++i) {
      auto* root = scene.CreateObject("Native" + std::to_string(i), canvas);
      root->SetActive(false);  // shown by its first ad
      View v{};
      v.container = scene.AddComponent<NativeComponentsContainer>(root);
      auto text = [&](const char* name) {
        return scene.AddComponent<platform::Text>(scene.CreateObject(name, root));
      };
      // The Image and its ImageController share one object, so tests can reach the sprite through
      // either of them.
      auto picture = [&](const char* name) {
        auto* object = scene.CreateObject(name, root);
        scene.AddComponent<platform::Image>(object);
        return scene.AddComponent<ImageController>(object);
      };
      // The chained assignments give the container and the test's View the same component, so what
      // the container writes is what the assertions read.
      v.advertiser = v.container->AdvertiserText = text("Advertiser");
      v.body = v.container->BodyText = text("Body");
      v.headline = v.container->HeadlineText = text("Headline");
      v.button = v.container->ButtonText = text("Button");
      v.icon = v.container->IconTexture = picture("Icon");
      v.image = v.container->ImageTexture = picture("Image");
      v.adChoices = v.container->AdChoicesLogoTexture = picture("AdChoices");
      views.push_back(v);
      controller->nativeAdViews.push_back(v.container);
    }
  }

  AD::Admob::NativeAd& Pool() { return controller->NativeAd()->Pool(); }
  // Pending counts only requests still unanswered, while NativeLoads is a running total that stays
  // at 6 after all six have completed.
  size_t Pending() const { return fake->PendingLoadCount(AdNetwork::Admob, AdFormat::Native); }
  size_t NativeLoads() const { return Loads(AdNetwork::Admob, AdFormat::Native); }
  // A completed load reaches the container only when a frame runs, hence the extra frame. A failed
  // assertion here leaves this helper alone; the calling test goes on.
  void Load(const NativeAssets& assets) {
    ASSERT_TRUE(fake->CompleteLoad(AdNetwork::Admob, AdFormat::Native, assets));
    Frames(1);
  }
  static std::string Headline(const View& v) { return v.headline->GetText(); }
  static bool Shown(const View& v) { return v.container->Object()->ActiveSelf(); }
  // Compares whole lines, so `text` must be the complete message.
  size_t InfoCount(const std::string& text) const {
    auto info = LogLines("info");
    return static_cast<size_t>(std::count(info.begin(), info.end(), text));
  }

  // Three containers, their six ads loaded: three shown, three spare.
  void StartWithThreeShown() {
    BuildScene({.nativeViews = 3});
    StartAds();
    // Two requests per free container: 2 x 3 = 6.
    ASSERT_EQ(Pending(), 6u);
    // Ads 1 to 3 fill views 0 to 2; ad4, ad5 and ad6 then wait as spares in that order. Later
    // tests rely on these names.
    for (int i = 1; i <= 6; ++i) Load(Ad("ad" + std::to_string(i)));
  }

  std::vector<View> views;
};

TEST_F(NativeAdTest, ThreeContainersLoadSixAdsShowThreeInOrderAndKeepThreeSpare) {
  StartWithThreeShown();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Headline(views[i]), "ad" + std::to_string(i + 1) + " headline");
    EXPECT_TRUE(Shown(views[i]));
    EXPECT_EQ(views[i].image->GetImage()->GetSprite()->texture->source,
              "ad" + std::to_string(i + 1) + "-image")
        << "the first of the ad's images";
  }
  EXPECT_EQ(Pool().SpareAdCount(), 3u);
  EXPECT_TRUE(Pool().FreeContainers().empty());
  // One line per loaded ad, whether it was shown or kept as a spare.
  EXPECT_EQ(InfoCount("AdLoaderOnOnNativeAdLoaded"), 6u);
  for (auto& load : fake->Loads()) {
    if (load.format == AdFormat::Native) {
      EXPECT_EQ(load.adUnitId, "admob-native");
    }
  }
}

TEST_F(NativeAdTest, AClickWithASpareMovesTheFirstSpareInAndLoadsNothing) {
  StartWithThreeShown();
  // The advertiser text got its collider from the container, so a tap on it counts.
  ASSERT_NE(views[1].advertiser->Object()->GetComponent<platform::BoxCollider>(), nullptr);
  ASSERT_TRUE(fake->TapNativeElement(views[1].advertiser->Object()));
  Frames(1);
  // The spares were ad4, ad5, ad6, and the first of them replaces ad2 without the view being
  // hidden.
  EXPECT_EQ(Headline(views[1]), "ad4 headline");
  EXPECT_TRUE(Shown(views[1]));
  EXPECT_EQ(Pool().SpareAdCount(), 2u);
  // No container became free, so the total stays at the six starting loads.
  EXPECT_EQ(NativeLoads(), 6u);
  EXPECT_EQ(InfoCount("AdLoaderOnOnNativeAdClicked"), 1u);
  // The clicked ad is not shown again; the next click on this view takes the next spare.
  ASSERT_TRUE(fake->TapNativeElement(views[1].advertiser->Object()));
  Frames(1);
  EXPECT_EQ(Headline(views[1]), "ad5 headline");
}

TEST_F(NativeAdTest, ASecondClickOnTheSameAdChangesNothingButTheLog) {
  StartWithThreeShown();
  // Both clicks are raised before the first reaches the main thread.
  ASSERT_TRUE(fake->ClickNative(views[0].headline->Object()));
  ASSERT_TRUE(fake->ClickNative(views[0].headline->Object()));
  // This frame handles both clicks. The first swaps ad1 for ad4; the second still belongs to ad1,
  // which has left the view. Taken as a click on ad4, it would bring in ad5 and leave one spare.
  Frames(1);
  EXPECT_EQ(Headline(views[0]), "ad4 headline");
  EXPECT_EQ(Pool().SpareAdCount(), 2u) << "only one spare was used";
  EXPECT_EQ(Pool().AssignedContainerCount(), 3u);
  EXPECT_EQ(InfoCount("AdLoaderOnOnNativeAdClicked"), 2u);
}

TEST_F(NativeAdTest, AClickWithoutASpareHidesTheViewAndLoadsTwicePerFreeView) {
  StartWithThreeShown();
  for (int i = 0; i < 3; ++i) {  // use up the spares on view 0
    ASSERT_TRUE(fake->ClickNative(views[0].headline->Object()));
    // The frame between clicks matters: two clicks within one frame would count for the same ad
    // and use up only one spare.
    Frames(1);
  }
  ASSERT_EQ(Pool().SpareAdCount(), 0u);
  ASSERT_EQ(NativeLoads(), 6u);

  ASSERT_TRUE(fake->ClickNative(views[2].headline->Object()));
  Frames(1);
  EXPECT_FALSE(Shown(views[2]));
  EXPECT_EQ(Pool().FreeContainers(), std::deque<NativeComponentsContainer*>{views[2].container});
  // 6 + 2 x 1 = 8.
  EXPECT_EQ(NativeLoads(), 8u) << "2 x 1 free view";

  ASSERT_TRUE(fake->ClickNative(views[1].headline->Object()));
  Frames(1);
  EXPECT_FALSE(Shown(views[1]));
  // 8 + 2 x 2 = 12: view 2 is counted again although its own two loads are still unanswered.
  EXPECT_EQ(NativeLoads(), 12u) << "2 x 2 free views";

  // The first ad to arrive fills the view that has been free longest.
  Load(Ad("late"));
  EXPECT_TRUE(Shown(views[2]));
  EXPECT_EQ(Headline(views[2]), "late headline");
  EXPECT_FALSE(Shown(views[1]));
  EXPECT_EQ(Pool().FreeContainers(), std::deque<NativeComponentsContainer*>{views[1].container});
}

TEST_F(NativeAdTest, MissingPartsHideTextsAndIconLeaveImageAndLogoAndAreNotRegistered) {
  BuildScene({.nativeViews = 1});
  const auto& v = views[0];
  // Remembers the sprite from before the ad, to show later that an ad without images did not
  // replace it.
  auto* marker = v.image->Object()->GetComponent<platform::Image>()->GetSprite();
  // The logo starts off and the image starts on, so the test would notice the container switching
  // either of them.
  v.adChoices->Object()->SetActive(false);
  StartAds();
  NativeAssets sparse;
  sparse.headline = "Only a headline";
  sparse.callToAction = "Open";
  Load(sparse);

  EXPECT_TRUE(Shown(v));
  EXPECT_EQ(Headline(v), "Only a headline");
  EXPECT_FALSE(v.body->Object()->ActiveSelf());
  EXPECT_FALSE(v.advertiser->Object()->ActiveSelf());
  EXPECT_FALSE(v.icon->Object()->ActiveSelf());
  EXPECT_TRUE(v.image->Object()->ActiveSelf()) << "left as it was";
  EXPECT_EQ(v.image->Object()->GetComponent<platform::Image>()->GetSprite(), marker);
  EXPECT_FALSE(v.adChoices->Object()->ActiveSelf()) << "left as it was";

  EXPECT_NE(NativeElementRegistry::AdOf(v.headline->Object()), nullptr);
  EXPECT_NE(NativeElementRegistry::AdOf(v.button->Object()), nullptr);
  // The image is still visible here, yet it belongs to no ad, because this ad brought no image.
  for (auto* element : {v.body->Object(), v.advertiser->Object(), v.icon->Object(),
                        v.image->Object(), v.adChoices->Object()})
    EXPECT_EQ(NativeElementRegistry::AdOf(element), nullptr) << element->Name();
}

TEST_F(NativeAdTest, TextsFromTheNetworkAreNeverLinks) {
  BuildScene({.nativeViews = 1});
  StartAds();
  NativeAssets a = Ad("markup");
  a.body = R"(Tap <link="https://example.com/">here</link> now)";
  Load(a);
  const auto* body = views[0].body;
  // The markup is kept character for character, not stripped; with rich text off it is merely
  // text, so there is no link to count or hit.
  EXPECT_EQ(body->GetText(), a.body);
  EXPECT_FALSE(body->RichText());
  EXPECT_EQ(body->LinkCount(), 0);
  EXPECT_EQ(
      body->FindIntersectingLink(platform::RectTransforms::WorldRect(*body->Object()).Center()),
      -1);
}

TEST_F(NativeAdTest, FailedLoadsLogTheMessageAloneAndAreNotRetried) {
  BuildScene({.nativeViews = 1});
  StartAds();
  ASSERT_TRUE(fake->FailLoad(AdNetwork::Admob, AdFormat::Native,
                             platform::ads::AdFailure{3, "Native no fill."}));
  // This failure carries no message of the test's own, so only the number of errors covers it.
  ASSERT_TRUE(fake->FailLoad(AdNetwork::Admob, AdFormat::Native));
  // Sixty frames give a retry time to show up; the total must stay at 2 x 1 = 2.
  Frames(60);
  auto errors = LogLines("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Native no fill.");
  EXPECT_EQ(NativeLoads(), 2u);
  EXPECT_FALSE(Shown(views[0]));
}

TEST_F(NativeAdTest, WithoutAnIdOrWithAdmobDisabledNothingLoads) {
  BuildScene({.idDocument = R"({"InterstitialAdId":"i"})", .nativeViews = 2});
  // The default key is emptied too, so neither the id document nor the settings supply a native
  // id.
  settings->defaultKeys.NativeAdId.clear();
  StartAds();
  Frames(5);
  EXPECT_EQ(NativeLoads(), 0u) << "the document has no native id";

  // Rebuilds the fixture by hand for a second scene within one test; the framework's own TearDown
  // at the end then pairs with this SetUp.
  TearDown();
  SetUp();
  // Drops the pointers into the first scene; otherwise the new views would be appended behind them
  // and start at index 2.
  views.clear();
  BuildScene({.admobEnabled = false, .nativeViews = 2});
  controller->StartLoadingAds();
  StartAppLovin();
  Frames(30);
  EXPECT_EQ(NativeLoads(), 0u);
}

// Only tests declared with this fixture use the other delivery; the tests of NativeAdTest are not
// run again for it.
class NativeAdOnSdkThreadTest : public NativeAdTest {
 protected:
  FakeAds::Delivery Delivery() const override { return FakeAds::Delivery::OwnThread; }
};

TEST_F(NativeAdOnSdkThreadTest, EventsFromTheSdkThreadKeepTheirOrder) {
  StartWithThreeShown();
  ASSERT_TRUE(fake->ClickNative(views[0].headline->Object()));
  ASSERT_TRUE(fake->ClickNative(views[1].headline->Object()));
  Frames(1);
  // Had the clicks changed places on the way to the main thread, view 0 would show ad5 and view 1
  // ad4.
  EXPECT_EQ(Headline(views[0]), "ad4 headline");
  EXPECT_EQ(Headline(views[1]), "ad5 headline");
  EXPECT_EQ(Pool().SpareAdCount(), 1u);
}

}  // namespace
