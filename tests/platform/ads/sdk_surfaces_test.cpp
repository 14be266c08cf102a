// The SDK call surfaces' own rules, driven step by step through the in-process fake.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ads/admob/ad_loader.h"
#include "platform/ads/admob/banner_view.h"
#include "platform/ads/admob/interstitial_ad.h"
#include "platform/ads/admob/mobile_ads.h"
#include "platform/ads/admob/rewarded_ad.h"
#include "platform/ads/applovin/sdk.h"
#include "platform/ads/native_element_registry.h"
#include "platform/ads/sdk_event.h"
#include "platform/core/scene.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/box_collider.h"
#include "tests/fixtures/fake_ads.h"

namespace platform::ads {
namespace {

using admob::AdRequest;
namespace al = applovin;

// Checks the event type first, then the AdMob and AppLovin call surfaces on top of it: what a
// request carries, when a call is ignored or fails, and how long ads and loaders live. The fixture
// tests make a call as the app would, then move the fake one step to end a load, close an ad or
// complete a start, and read back both the listeners' counts and the fake's record of requests.
// The AppLovin surfaces are reached through static accessors, so their listeners and flags are
// shared state until ResetSdkSurfaces clears them.
TEST(SdkEventTest, AListenerMayRemoveItselfAndAddsDuringARaiseWaitForTheNext) {
  SdkEvent<int> event;
  std::vector<std::string> calls;
  ScopedConnection self, late;
  self = event.Add([&](int v) {
    calls.push_back("once " + std::to_string(v));
    // The lambda goes on using its captures after it has dropped itself, so Invoke has to keep the
    // callable alive until the call returns.
    self.Disconnect();
    late = event.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  ScopedConnection kept = event.Add([&](int v) { calls.push_back("kept " + std::to_string(v)); });
  event.Invoke(1);
  event.Invoke(2);
  // Invoke(1) reaches the first listener and then "kept"; "late" is added during that raise and
  // left out of it. Invoke(2) finds the first one gone and runs "kept" before "late", in the order
  // they were added.
  EXPECT_EQ(calls, (std::vector<std::string>{"once 1", "kept 1", "kept 2", "late 2"}));
}

// The main thread adds and drops listeners while the SDK's thread raises: the list is guarded on
// both sides (the thread sanitizer watches this one), and what is left is what was kept.
TEST(SdkEventTest, ListenersComeAndGoOnTheMainThreadWhileAnotherThreadRaises) {
  // Held by pointer so that the test can destroy the event while the connection to it still
  // exists.
  auto event = std::make_unique<SdkEvent<int>>();
  std::atomic<int> heard{0};
  std::atomic<bool> stop{false};
  ScopedConnection always = event->Add([&](int) { heard.fetch_add(1); });
  std::thread raiser([&] {
    while (!stop.load()) event->Invoke(1);
  });
  for (int i = 0; i < 2000; ++i) {
    // Half of the 2000 passes disconnect by hand and half leave it to the destructor at the end of
    // the pass, so both ways of dropping a listener meet the raising thread.
    ScopedConnection passing = event->Add([&](int) { heard.fetch_add(1); });
    if (i % 2) passing.Disconnect();
  }
  while (heard.load() < 100) std::this_thread::yield();
  // The raiser must have ended before the count is read and the event destroyed, since it calls
  // Invoke through the same pointer.
  stop = true;
  raiser.join();
  EXPECT_EQ(event->Count(), 1u);
  event.reset();
  // A connection has to notice that its event is gone, because its destructor still runs after
  // this.
  EXPECT_FALSE(always.Connected()) << "the event went first";
}

// Gives each test a fresh runtime and fake. The fake is declared after the runtime and so goes
// before it, and the connections go first of all, while both still exist.
class SdkSurfacesTest : public ::testing::Test {
 protected:
  ManualClock clock{60};
  Runtime runtime{clock};  // the main-thread queue is the running runtime's
  FakeAds fake;
  std::vector<platform::ScopedConnection> listening;
};

TEST_F(SdkSurfacesTest, AdMobRequestsCarryTheirExtrasAsBuiltAtTheCall) {
  auto builder = AdRequest::Builder();
  // A repeated key keeps its last value: "npa" is added as 1 and then as 0, and the request
  // carries 0.
  builder.AddExtra("npa", "1").AddExtra("npa", "0").AddExtra("other", "x");
  admob::InterstitialAd::Load("inter-id", builder.Build(), {});
  admob::RewardedAd::Load("rewarded-id", AdRequest::Builder().AddExtra("npa", "1").Build(), {});
  auto loads = fake.Loads();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].adUnitId, "inter-id");
  EXPECT_EQ(loads[0].extras, (std::map<std::string, std::string>{{"npa", "0"}, {"other", "x"}}));
  EXPECT_EQ(loads[1].format, AdFormat::Rewarded);
  EXPECT_EQ(loads[1].extras.at("npa"), "1");
}

// An ad is spent by its first Show, not by its close. A further Show raises the failed event at
// once and leaves the ad on screen as it is.
TEST_F(SdkSurfacesTest, AnAdMobAdShowsOnceAndADestroyedAdReportsNothing) {
  std::shared_ptr<admob::InterstitialAd> ad;
  admob::InterstitialAd::Load("i", AdRequest(), [&](auto a, auto) { ad = a; });
  ASSERT_TRUE(fake.CompleteLoad(AdNetwork::Admob, AdFormat::Interstitial));
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->CanShowAd());
  int closed = 0;
  std::vector<std::string> failures;
  listening.push_back(ad->OnAdFullScreenContentClosed.Add([&] { ++closed; }));
  listening.push_back(ad->OnAdFullScreenContentFailed.Add(
      [&](const admob::AdError& e) { failures.push_back(e.GetMessage()); }));

  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());
  ad->Show();  // the same ad again
  EXPECT_EQ(failures, std::vector<std::string>{NotReadyFailure(AdNetwork::Admob).message});
  // The refused second Show did not end the first one, so there is still an ad to close.
  EXPECT_TRUE(fake.Close(AdNetwork::Admob, AdFormat::Interstitial));
  EXPECT_FALSE(fake.Close(AdNetwork::Admob, AdFormat::Interstitial)) << "closes once";
  EXPECT_EQ(closed, 1);

  // Destroyed while loading: the load's end goes nowhere.
  int callbacks = 0;
  std::shared_ptr<admob::RewardedAd> rewarded;
  admob::RewardedAd::Load("r", AdRequest(), [&](auto a, auto) {
    ++callbacks;
    rewarded = a;
  });
  ASSERT_TRUE(fake.CompleteLoad(AdNetwork::Admob, AdFormat::Rewarded));
  // The load has ended by now, so callbacks is already 1. After Destroy, Show puts nothing on
  // screen and does not run the reward callback, which leaves the count at 1.
  rewarded->Destroy();
  EXPECT_FALSE(rewarded->CanShowAd());
  rewarded->Show([&](const admob::Reward&) { ++callbacks; });
  EXPECT_FALSE(fake.IsShowing(AdNetwork::Admob, AdFormat::Rewarded));
  EXPECT_EQ(callbacks, 1);
}

// The surface itself filters repeated loads: LoadCount tells how many reached the network, not how
// many times the app called Load.
TEST_F(SdkSurfacesTest, AnAppLovinUnitIgnoresALoadWhileLoadingOrReady) {
  auto& inter = al::Sdk::Interstitial();
  int loaded = 0;
  listening.push_back(inter.OnAdLoadedEvent.Add([&](const std::string& id, const al::AdInfo&) {
    EXPECT_EQ(id, "unit");
    ++loaded;
  }));
  inter.Load("unit");
  inter.Load("unit");  // loading
  EXPECT_EQ(fake.LoadCount(AdNetwork::Applovin, AdFormat::Interstitial), 1u);
  EXPECT_FALSE(inter.IsReady("unit"));
  fake.CompleteLoad(AdNetwork::Applovin, AdFormat::Interstitial);
  EXPECT_TRUE(inter.IsReady("unit"));
  inter.Load("unit");  // ready
  EXPECT_EQ(fake.LoadCount(AdNetwork::Applovin, AdFormat::Interstitial), 1u);
  // Readiness is kept by unit id, so one unit's ad does not make another ready.
  EXPECT_FALSE(inter.IsReady("other unit"));

  // After a failure, or once shown, a load starts again.
  inter.Show("unit");
  fake.Close(AdNetwork::Applovin, AdFormat::Interstitial);
  inter.Load("unit");
  fake.FailLoad(AdNetwork::Applovin, AdFormat::Interstitial);
  inter.Load("unit");
  // The first load, the one after the close and the one after the failure make 3. Only the first
  // was completed, so loaded stays at 1.
  EXPECT_EQ(fake.LoadCount(AdNetwork::Applovin, AdFormat::Interstitial), 3u);
  EXPECT_EQ(loaded, 1);
}

// Not loaded and still loading are treated alike: the surface raises the display failure itself,
// and the network sees no show, hence the ShowCount of 0.
TEST_F(SdkSurfacesTest, AnAppLovinShowWithoutAReadyAdFailsToDisplayWithAdNotReady) {
  std::vector<std::string> codes;
  listening.push_back(al::Sdk::Rewarded().OnAdDisplayFailedEvent.Add(
      [&](const std::string&, const al::ErrorInfo& e, const al::AdInfo&) {
        codes.push_back(al::ErrorCodeName(e.Code));
      }));
  al::Sdk::Rewarded().Show("never loaded");
  al::Sdk::Rewarded().Load("loading");
  al::Sdk::Rewarded().Show("loading");
  EXPECT_EQ(codes, (std::vector<std::string>{"AdNotReady", "AdNotReady"}));
  EXPECT_EQ(fake.ShowCount(AdNetwork::Applovin, AdFormat::Rewarded), 0u);
}

TEST_F(SdkSurfacesTest, TheAppLovinFlagsReachTheStartAsTheyAreWhenItIsCalled) {
  al::Sdk::SetHasUserConsent(true);
  al::Sdk::SetDoNotSell(false);
  al::Sdk::SetIsAgeRestrictedUser(false);
  al::Sdk::SetSdkKey(std::string(86, 'a'));
  al::Sdk::InitializeSdk();
  // The start request has already taken its copy of the flags, so this change must not show up in
  // it.
  al::Sdk::SetHasUserConsent(false);  // later: for the next start
  auto start = fake.StartRequest(AdNetwork::Applovin);
  ASSERT_TRUE(start);
  EXPECT_TRUE(start->hasUserConsent);
  EXPECT_FALSE(start->doNotSell);
  EXPECT_EQ(start->sdkKey, std::string(86, 'a'));
  EXPECT_FALSE(al::Sdk::IsInitialized());
  int started = 0;
  // The listener is added after InitializeSdk but before the start completes, and still hears it.
  listening.push_back(
      al::Sdk::OnSdkInitializedEvent().Add([&](const al::SdkConfiguration&) { ++started; }));
  EXPECT_TRUE(fake.CompleteStart(AdNetwork::Applovin));
  EXPECT_FALSE(fake.CompleteStart(AdNetwork::Applovin));
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(al::Sdk::IsInitialized());
}

// Follows who holds the loader: the SDK while the load runs, then the ad it produced, then nobody.
TEST_F(SdkSurfacesTest, TheSdkKeepsANativeLoaderAliveWhileItLoads) {
  std::weak_ptr<admob::AdLoader> weak;
  std::shared_ptr<admob::NativeAd> ad;
  {
    // The inner scope drops the test's own pointer, so whatever keeps the loader alive afterwards
    // is not the test.
    auto loader = admob::AdLoader::Builder("n").ForNativeAd().Build();
    listening.push_back(loader->OnNativeAdLoaded.Add([&](auto&, auto& a) { ad = a; }));
    loader->LoadAd(AdRequest());
    loader->LoadAd(AdRequest());  // a loader loads one ad
    weak = loader;
  }
  EXPECT_FALSE(weak.expired());
  EXPECT_EQ(fake.LoadCount(AdNetwork::Admob, AdFormat::Native), 1u);
  NativeAssets assets;
  assets.headline = "Headline";
  ASSERT_TRUE(fake.CompleteLoad(AdNetwork::Admob, AdFormat::Native, assets));
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->GetHeadlineText(), "Headline");
  EXPECT_FALSE(weak.expired()) << "its ad keeps it";
  ad.reset();
  EXPECT_TRUE(weak.expired());
  // Build needs a format to have been asked for; without ForNativeAd it throws.
  EXPECT_THROW(admob::AdLoader::Builder("n").Build(), InvalidOperationError);
}

TEST_F(SdkSurfacesTest, ANativeElementBelongsToTheAdItWasRegisteredWithLast) {
  Scene scene;
  auto* element = scene.CreateObject("Headline");
  scene.AddComponent<BoxCollider>(element);
  std::vector<std::string> clicks;
  auto load = [&](const std::string& name) {
    std::shared_ptr<admob::NativeAd> ad;
    auto loader = admob::AdLoader::Builder("n").ForNativeAd().Build();
    listening.push_back(loader->OnNativeAdLoaded.Add([&](auto&, auto& a) { ad = a; }));
    // The name is copied because the listener runs long after this helper has returned. The loader
    // is local too, and its click event still works because the ad keeps the loader alive.
    listening.push_back(
        loader->OnNativeAdClicked.Add([&clicks, name](auto&) { clicks.push_back(name); }));
    loader->LoadAd(AdRequest());
    fake.CompleteLoad(AdNetwork::Admob, AdFormat::Native);
    return ad;
  };
  auto first = load("first");
  auto second = load("second");
  EXPECT_FALSE(first->RegisterHeadlineTextObject(nullptr));
  EXPECT_TRUE(first->RegisterHeadlineTextObject(element));
  EXPECT_TRUE(fake.TapNativeElement(element));
  // Registering with the second ad takes the element away from the first, so the next tap is
  // reported once, as "second".
  EXPECT_TRUE(second->RegisterHeadlineTextObject(element));
  EXPECT_TRUE(fake.TapNativeElement(element));
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));

  // The registration keeps the ad alive though the app let it go.
  std::weak_ptr<admob::NativeAd> weak = second;
  second.reset();
  EXPECT_FALSE(weak.expired());
  // A tap goes through the collider and is refused when that is disabled; ClickNative skips that
  // check.
  element->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(fake.TapNativeElement(element));
  EXPECT_TRUE(fake.ClickNative(element)) << "a click whatever the collider";
}

TEST_F(SdkSurfacesTest, AnAdMobBannerLoadsRefreshesAndIsShownOnlyWhenAsked) {
  auto view = admob::BannerView::Create("b", admob::AdSize::Banner(), admob::AdPosition::Bottom);
  int loaded = 0;
  listening.push_back(view->OnBannerAdLoaded.Add([&] { ++loaded; }));
  view->LoadAd(AdRequest());
  EXPECT_FALSE(fake.IsBannerVisible(AdNetwork::Admob));
  EXPECT_FALSE(fake.RefreshBanner(AdNetwork::Admob)) << "nothing loaded yet";
  fake.CompleteLoad(AdNetwork::Admob, AdFormat::Banner);
  EXPECT_FALSE(fake.IsBannerVisible(AdNetwork::Admob));
  view->Show();
  EXPECT_TRUE(fake.IsBannerVisible(AdNetwork::Admob));
  EXPECT_TRUE(fake.RefreshBanner(AdNetwork::Admob));
  // One for the load and one for the refresh, which raises the same loaded event.
  EXPECT_EQ(loaded, 2);
  view->Hide();
  EXPECT_FALSE(fake.IsBannerVisible(AdNetwork::Admob));

  auto& b = al::Sdk::Banner();
  b.Load("not created");  // logged and ignored
  EXPECT_EQ(fake.LoadCount(AdNetwork::Applovin, AdFormat::Banner), 0u);
  b.Create("banner", al::BannerPosition::BottomCenter);
  EXPECT_TRUE(b.OnAdLoadedEvent.Count() == 0);
  // Stopping comes between Create and Load, and the banner that loads afterwards does not turn
  // refreshing back on.
  b.StopAutoRefresh("banner");
  b.Load("banner");
  EXPECT_FALSE(fake.IsBannerAutoRefreshing(AdNetwork::Applovin));
}

// Since the AppLovin surfaces are static, anything a test leaves behind would reach the next one.
// The reset has to drop listeners, flags, key and pending loads together.
TEST_F(SdkSurfacesTest, ResettingTheSurfacesDropsListenersAndState) {
  int calls = 0;
  listening.push_back(al::Sdk::Interstitial().OnAdLoadedEvent.Add([&](auto&, auto&) { ++calls; }));
  listening.push_back(al::Sdk::OnSdkInitializedEvent().Add([&](auto&) { ++calls; }));
  al::Sdk::SetHasUserConsent(true);
  al::Sdk::SetSdkKey("key");
  al::Sdk::Interstitial().Load("unit");
  ResetSdkSurfaces();
  EXPECT_EQ(al::Sdk::Interstitial().OnAdLoadedEvent.Count(), 0u);
  EXPECT_EQ(al::Sdk::OnSdkInitializedEvent().Count(), 0u);
  EXPECT_FALSE(al::Sdk::HasUserConsent());
  EXPECT_FALSE(al::Sdk::HasSdkKey());
  // The load that was in flight ends into nothing.
  EXPECT_FALSE(fake.CompleteLoad(AdNetwork::Applovin, AdFormat::Interstitial));
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace platform::ads
