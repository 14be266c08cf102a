// The simulated test network's own behaviour, through the SDK surfaces the app uses, on a real
// runtime (manual clock, 60 fps) with the real event system and screen objects.
#include "platform/ads/simulated/simulated_ads.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>

#include "platform/ads/admob/ad_loader.h"
#include "platform/ads/admob/banner_view.h"
#include "platform/ads/admob/interstitial_ad.h"
#include "platform/ads/admob/rewarded_ad.h"
#include "platform/ads/applovin/sdk.h"
#include "platform/ads/sdk_thread.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"
#include "platform/input/input_queue.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/time/time.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "tests/fixtures/app_fixture.h"

namespace platform::ads {
namespace {

using admob::AdRequest;
namespace al = applovin;

// Drives the simulated network in whole frames of a manual clock and checks what the app would see
// of it: load results, full-screen ads, rewards, banners, native clicks, log entries and pixels. A
// test starts the network with its settings, calls the AdMob or AppLovin surface, and steps frames
// until the SDK thread has raised the event. Script commands take effect at once or shape the next
// load or show. Times are compared with a margin of a frame, since timed work runs only inside a
// frame's tick.
constexpr double kFrame = 1.0 / 60;

// Gives both networks the same latency and fill for the five formats, and the same latency for the
// start. The other settings, such as banner refresh and reward time, keep their defaults, so a
// test that depends on them sets them itself.
SimulatedAdsSettings Quick(double latency = 0, double fill = 1) {
  SimulatedAdsSettings s = SimulatedAdsSettings::Defaults();
  // The loops go over pointers so that the writes land in s and not in copies.
  for (auto* n : {&s.admob, &s.applovin}) {
    n->startLatency = latency;
    for (auto* f : {&n->banner, &n->interstitial, &n->rewarded, &n->appOpen, &n->native})
      *f = {latency, fill};
  }
  return s;
}

AdRequest Npa(const std::string& value) {
  return AdRequest::Builder().AddExtra("npa", value).Build();
}

// What one load came to, seen from the main thread after a frame.
struct Outcome {
  // Set on the SDK thread and polled from the main thread between frames, hence atomic.
  std::atomic<bool> done{false};
  bool ok = false;
  std::string detail;  // the AdMob message or the AppLovin code name
  std::thread::id thread;
  // Stores done last. A reader that has seen it true may then read the three plain fields, which
  // were written before it; setting it earlier would let the main thread read a half-written
  // result.
  void Set(bool success, std::string text) {
    ok = success;
    detail = std::move(text);
    thread = std::this_thread::get_id();
    done = true;
  }
};

// Adds a canvas and a simulated network to the app fixture's runtime. The network is not started
// in SetUp, because each test needs its own settings first.
class SimulatedAdsTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    canvas = runtime->GetScene().CreateObject("Canvas");
    runtime->GetScene().AddComponent<Canvas>(canvas);
  }
  void TearDown() override {
    // The network is installed into the runtime that the base class takes down, so it is stopped
    // first. The pointer is null if a test did not call Start.
    if (ads) ads->Stop();
    AppFixture::TearDown();
  }

  // The new network is built before the old one is destroyed by the assignment, so a test that
  // starts a second one calls Stop on the first beforehand.
  void Start(const SimulatedAdsSettings& settings) {
    ads = std::make_unique<SimulatedAds>(settings);
    ads->Install(*runtime);
  }

  // Runs frames until `done` or `seconds` of the manual clock have passed; the time it ended.
  double FramesFor(
      double seconds, const std::function<bool()>& done = [] { return false; }) {
    // Unscaled time goes on at time scale 0, so the loop ends there too.
    double end = Time::UnscaledTime() + seconds;
    do {
      // At least one frame runs, even for zero or negative seconds. The small margin below keeps
      // rounding in the summed sixtieths of a second from adding a frame.
      Frames(1);
    } while (!done() && Time::UnscaledTime() < end - 1e-9);
    return Time::UnscaledTime();
  }

  // Down and up are queued together and handled in one frame, so a whole tap costs a single frame
  // of the clock.
  void Tap(Vector2 at) {
    InputQueue::PointerDown(at);
    InputQueue::PointerUp(at);
    Frames(1);
  }
  static Vector2 CentreOf(const ScreenObject* o) { return RectTransforms::WorldRect(*o).Center(); }

  // The button keeps a reference to the counter, which therefore has to outlive any frame in which
  // the button can be tapped.
  ScreenObject* AddButton(const std::string& name, int& clicks) {
    auto* o = runtime->GetScene().CreateObject(name, canvas);
    o->SetSizeDelta({600, 600});
    runtime->GetScene().AddComponent<Image>(o);
    runtime->GetScene().AddComponent<Button>(o)->onClick.AddListener([&clicks] { ++clicks; });
    return o;
  }

  // Starts a load of any format through the surface the app would use.
  void StartLoad(AdNetwork network, AdFormat format, Outcome& out) {
    if (network == AdNetwork::Admob) {
      // A generic lambda, so that the same callback serves interstitial and rewarded ads, whose
      // pointer types differ.
      auto onAd = [this, &out](auto ad, std::optional<admob::AdError> e) {
        // The ad is stored before Set raises done, so the main thread does not look at the list
        // while the SDK thread is still adding to it.
        if (ad) keep.push_back(ad);
        out.Set(ad != nullptr, e ? e->GetMessage() : "");
      };
      switch (format) {
        case AdFormat::Interstitial:
          admob::InterstitialAd::Load("i", Npa("1"), onAd);
          return;
        case AdFormat::Rewarded:
          admob::RewardedAd::Load("r", Npa("1"), onAd);
          return;
        case AdFormat::Banner: {
          auto view =
              admob::BannerView::Create("b", admob::AdSize::Banner(), admob::AdPosition::Bottom);
          view->OnBannerAdLoaded.Add([&out] { out.Set(true, ""); });
          view->OnBannerAdLoadFailed.Add(
              [&out](const admob::AdError& e) { out.Set(false, e.GetMessage()); });
          view->LoadAd(Npa("1"));
          // Nothing else in the test holds the view, so it is kept here while its load runs.
          keep.push_back(view);
          return;
        }
        case AdFormat::Native: {
          // The local pointer ends with this case. The SDK holds the loader while it loads, and
          // afterwards the ad kept by the listener does.
          auto loader = admob::AdLoader::Builder("n").ForNativeAd().Build();
          loader->OnNativeAdLoaded.Add([this, &out](auto&, auto& ad) {
            keep.push_back(ad);
            out.Set(true, ad->GetHeadlineText());
          });
          loader->OnAdFailedToLoad.Add(
              [&out](auto&, const admob::AdError& e) { out.Set(false, e.GetMessage()); });
          loader->LoadAd(Npa("1"));
          return;
        }
        default:
          FAIL() << "no such AdMob format";
      }
    }
    if (format == AdFormat::Banner) {
      auto& banner = al::Sdk::Banner();
      banner.OnAdLoadedEvent.Add(
          [&out](const std::string&, const al::AdInfo&) { out.Set(true, ""); });
      banner.OnAdLoadFailedEvent.Add([&out](const std::string&, const al::ErrorInfo& e) {
        out.Set(false, al::ErrorCodeName(e.Code));
      });
      banner.Create("banner", al::BannerPosition::BottomCenter);
      banner.Load("banner");
      return;
    }
    // Any format other than interstitial and rewarded ends up at app open, so AppLovin must not be
    // asked for a native ad here.
    al::FullScreenAds& ads = format == AdFormat::Interstitial ? al::Sdk::Interstitial()
                             : format == AdFormat::Rewarded   ? al::Sdk::Rewarded()
                                                              : al::Sdk::AppOpen();
    ads.OnAdLoadedEvent.Add([&out](const std::string&, const al::AdInfo&) { out.Set(true, ""); });
    ads.OnAdLoadFailedEvent.Add([&out](const std::string&, const al::ErrorInfo& e) {
      out.Set(false, al::ErrorCodeName(e.Code));
    });
    ads.Load("unit");
  }

  // Steps frames until the ad is there, for at most 5 seconds. With no fill or a longer latency it
  // returns null, so it suits tests that start with quick settings.
  std::shared_ptr<admob::InterstitialAd> LoadedInterstitial() {
    std::shared_ptr<admob::InterstitialAd> ad;
    admob::InterstitialAd::Load("i", Npa("0"), [&](auto a, auto) { ad = a; });
    FramesFor(5, [&] { return ad != nullptr; });
    return ad;
  }
  std::shared_ptr<admob::RewardedAd> LoadedRewarded() {
    std::shared_ptr<admob::RewardedAd> ad;
    admob::RewardedAd::Load("r", Npa("0"), [&](auto a, auto) { ad = a; });
    FramesFor(5, [&] { return ad != nullptr; });
    return ad;
  }

  std::unique_ptr<SimulatedAds> ads;
  // Belongs to the scene; this is only a way to reach it.
  ScreenObject* canvas = nullptr;
  std::vector<std::shared_ptr<void>> keep;  // what the loads gave, alive for the test
};

// Runs a fresh network for each row. Between them the rows cover four AdMob and four AppLovin
// formats, with and without fill, and with latencies from 0 to 2 seconds.
TEST_F(SimulatedAdsTest, LoadsEndAfterTheirLatencyWithTheFillOnTheSdkThread) {
  struct Case {
    AdNetwork network;
    AdFormat format;
    double latency, fill;
    bool ok;
    std::string detail;
  };
  const std::string noFill = NoFillFailure(AdNetwork::Admob).message;
  const Case cases[] = {
      {AdNetwork::Admob, AdFormat::Interstitial, 0.5, 1, true, ""},
      {AdNetwork::Admob, AdFormat::Rewarded, 1.0, 0, false, noFill},
      {AdNetwork::Admob, AdFormat::Banner, 0.25, 1, true, ""},
      {AdNetwork::Admob, AdFormat::Native, 0.75, 1, true, "Tiny Blocks: build anything"},
      {AdNetwork::Applovin, AdFormat::Interstitial, 0.25, 1, true, ""},
      {AdNetwork::Applovin, AdFormat::Rewarded, 2.0, 0, false, "NoFill"},
      {AdNetwork::Applovin, AdFormat::AppOpen, 0.5, 0, false, "NoFill"},
      {AdNetwork::Applovin, AdFormat::Banner, 0, 1, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(AdNetworkName(c.network)) + " " + AdFormatName(c.format));
    if (ads) ads->Stop();
    // The ads of the last row are let go before the network that made them is replaced.
    keep.clear();
    auto settings = Quick(c.latency, c.fill);
    // The native row expects a headline from the shipped creatives, so the network needs their
    // folder.
    settings.contentDir = TESSARY_SOURCE_DIR "/content/ads";
    Start(settings);
    Frames(1);
    double asked = Time::UnscaledTime();
    Outcome out;
    StartLoad(c.network, c.format, out);
    // Not during the frame of the request, even with no latency.
    EXPECT_FALSE(out.done);
    double ended = FramesFor(c.latency + 1, [&] { return out.done.load(); });
    ASSERT_TRUE(out.done);
    EXPECT_GE(ended - asked, c.latency - 1e-9);
    // A load ends in the first tick at or after its time, which gives up to a frame of delay. A
    // latency of 0 still waits for the next frame, so its bound is two frames, about 0.033
    // seconds; for 0.5 it is about 0.517.
    EXPECT_LE(ended - asked, std::max(c.latency, kFrame) + kFrame + 1e-9);
    EXPECT_EQ(out.ok, c.ok);
    EXPECT_EQ(out.detail, c.detail);
    // Each network raises events on a thread of its own, so the thread is looked up by network.
    EXPECT_EQ(out.thread, ads->ThreadOf(c.network).Id());
    EXPECT_NE(out.thread, std::this_thread::get_id());
  }
  keep.clear();
}

TEST_F(SimulatedAdsTest, FillIsASeededDrawThatRepeats) {
  auto draws = [&](uint32_t seed) {
    auto settings = Quick(0, 0.3);
    settings.seed = seed;
    if (ads) ads->Stop();
    Start(settings);
    // -1 means no answer yet, 0 no fill and 1 a fill. The count of -1 below then shows that all
    // 200 loads ended.
    std::vector<int> fills(200, -1);
    for (int i = 0; i < 200; ++i)
      admob::InterstitialAd::Load("i", AdRequest(),
                                  [&fills, i](auto ad, auto) { fills[i] = ad != nullptr; });
    Frames(2);
    return fills;
  };
  auto first = draws(7);
  int filled = static_cast<int>(std::count(first.begin(), first.end(), 1));
  EXPECT_EQ(std::count(first.begin(), first.end(), -1), 0);
  // A fill of 0.3 over 200 loads gives 60 on average with a standard deviation of about 6.5. The
  // bounds leave 25 on either side, wide enough for another seed to pass as well.
  EXPECT_GT(filled, 35);
  EXPECT_LT(filled, 85);
  // The same seed has to give the same answers load by load, not just the same total.
  EXPECT_EQ(draws(7), first);
  EXPECT_NE(draws(8), first);
}

TEST_F(SimulatedAdsTest, AFullScreenAdCoversTheSceneTakesEveryTapAndClosesByItsButton) {
  Start(Quick());
  int sceneClicks = 0;
  // Sits in the middle of the canvas, under the place the overlay will cover.
  auto* under = AddButton("Under", sceneClicks);
  auto ad = LoadedInterstitial();
  ASSERT_TRUE(ad);
  std::thread::id closedOn;
  int closed = 0;
  ad->OnAdFullScreenContentClosed.Add([&] {
    ++closed;
    closedOn = std::this_thread::get_id();
  });

  ad->Show();
  ScreenObject* overlay = ads->FullScreenObject();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->ActiveInHierarchy());
  ScreenObject* root = runtime->GetScene().Root();
  // Later children are drawn over earlier ones, so the overlay's parent must be the last child of
  // the root.
  EXPECT_EQ(root->Child(root->ChildCount() - 1), overlay->Parent()) << "drawn over the scene";
  EXPECT_EQ(RectTransforms::WorldRect(*overlay),
            (Rect{0, 0, float(Screen::Width()), float(Screen::Height())}));
  EXPECT_FALSE(ad->CanShowAd());

  Tap(CentreOf(under));
  EXPECT_EQ(sceneClicks, 0) << "the ad takes the tap";
  EXPECT_EQ(closed, 0);
  // And the back key: the app does not see it while the ad is up.
  int backs = 0;
  // The hook looks at the back key during Update, where app code would. It stays in place for the
  // second press after the close.
  runtime->AddStepHook(Runtime::Step::Update, [&] { backs += Input::BackPressed() ? 1 : 0; });
  InputQueue::BackKey();
  runtime->RunFrame();
  EXPECT_EQ(backs, 0);

  // The button is found by its object name, so renaming it in the overlay breaks this test.
  ScreenObject* close = overlay->Find("Close");
  ASSERT_NE(close, nullptr);
  Tap(CentreOf(close));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(closedOn, ads->ThreadOf(AdNetwork::Admob).Id());
  EXPECT_FALSE(overlay->ActiveInHierarchy());

  // The same tap as before now counts, which shows that the ad and not a wrong position stopped
  // the first one.
  Tap(CentreOf(under));
  EXPECT_EQ(sceneClicks, 1);
  InputQueue::BackKey();
  runtime->RunFrame();
  EXPECT_EQ(backs, 1) << "with the ad closed the back key reaches the app";

  // Shown once: a second show fails at once, with the ad untouched on screen.
  std::string failure;
  ad->OnAdFullScreenContentFailed.Add([&](const admob::AdError& e) { failure = e.GetMessage(); });
  ad->Show();
  EXPECT_EQ(failure, NotReadyFailure(AdNetwork::Admob).message);
  EXPECT_FALSE(overlay->ActiveInHierarchy());
}

TEST_F(SimulatedAdsTest, ARewardedAdGrantsAfterItsTimeInUnscaledTimeAndNothingWhenClosedEarlier) {
  struct Case {
    const char* name;
    double closeAt;       // seconds after the show, or < 0: not closed by the test
    bool stopTime;        // time scale 0 while it shows
    double scriptReward;  // `ad admob rewarded reward` after these seconds, or < 0
    int rewards;
  };
  // The reward time is 5 seconds. Closing at 4.9 earns nothing and closing at 5.1 earns one. In
  // the last row the script grants at 1 second and the ad stays up until 6, past its own time, and
  // the total must still be 1.
  const Case cases[] = {
      {"closed before the time", 4.9, false, -1, 0},
      {"closed after the time", 5.1, false, -1, 1},
      {"time scale 0 does not stop it", 5.1, true, -1, 1},
      {"scripted reward, once", 6.0, false, 1.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (ads) ads->Stop();
    auto settings = Quick();
    settings.rewardSeconds = 5;
    Start(settings);
    auto ad = LoadedRewarded();
    ASSERT_TRUE(ad);
    int rewards = 0;
    double rewardedAt = -1;
    std::atomic<bool> rewarded{false};
    if (c.stopTime) Time::SetTimeScale(0);
    double shownAt = Time::UnscaledTime();
    ad->Show([&](const admob::Reward&) {
      ++rewards;
      rewarded = true;
    });
    if (c.scriptReward >= 0) {
      FramesFor(c.scriptReward);
      ads->ScriptCommand("admob", "rewarded", "reward");
      EXPECT_EQ(rewards, 1) << "at once";
    }
    // Waits only for what is left until closeAt. In the scripted row about 1 second has gone, so
    // about 5 of the 6 remain.
    FramesFor(c.closeAt - (Time::UnscaledTime() - shownAt), [&] {
      // Takes the time at the end of the first frame in which the reward is seen. The predicate
      // returns false so that the wait runs its full length.
      if (rewarded && rewardedAt < 0) rewardedAt = Time::UnscaledTime() - shownAt;
      return false;
    });
    ads->ScriptCommand("admob", "rewarded", "close");
    // Ten more seconds give a reward timer left running after the close the chance to show itself.
    FramesFor(10);
    // The time scale is global, so it is put back before the next row.
    Time::SetTimeScale(1);
    EXPECT_EQ(rewards, c.rewards);
    // Only a reward from the ad's own timer has to come at 5 seconds; the scripted one came at 1.
    if (c.scriptReward < 0 && c.rewards) {
      EXPECT_NEAR(rewardedAt, 5, kFrame + 1e-9);
    }
  }
}

TEST_F(SimulatedAdsTest, TheScriptDrivesLoadsShowsAndRewards) {
  auto settings = Quick(10, 0);  // slow and empty unless the script says otherwise
  Start(settings);

  // A load in flight ends at once.
  std::shared_ptr<admob::InterstitialAd> interstitial;
  admob::InterstitialAd::Load("i", AdRequest(), [&](auto a, auto) { interstitial = a; });
  // The command completes the load before it returns, despite the latency of 10 seconds and the
  // fill of 0, so no frame is run here.
  ads->ScriptCommand("admob", "interstitial", "load-ok");
  EXPECT_TRUE(interstitial) << "ended inside the command";

  std::string failedWith;
  al::Sdk::AppOpen().OnAdLoadFailedEvent.Add(
      [&](const std::string&, const al::ErrorInfo& e) { failedWith = al::ErrorCodeName(e.Code); });
  al::Sdk::AppOpen().Load("open");
  ads->ScriptCommand("applovin", "app-open", "load-fail");
  EXPECT_EQ(failedWith, "NoFill");

  // With none in flight, the next load ends so, after its latency.
  ads->ScriptCommand("applovin", "interstitial", "load-ok");
  al::Sdk::Interstitial().Load("inter");
  // The script decided the result but not the time: at 9.9 seconds the unit is not ready, and at
  // 10.1 it is.
  FramesFor(9.9);
  EXPECT_FALSE(al::Sdk::Interstitial().IsReady("inter"));
  FramesFor(0.2);
  EXPECT_TRUE(al::Sdk::Interstitial().IsReady("inter"));

  // display-fail on the showing ad ends it; with none showing, the next show fails.
  std::vector<std::string> displayFailures;
  al::Sdk::Interstitial().OnAdDisplayFailedEvent.Add(
      [&](const std::string&, const al::ErrorInfo& e, const al::AdInfo&) {
        displayFailures.push_back(al::ErrorCodeName(e.Code));
      });
  al::Sdk::Interstitial().Show("inter");
  ASSERT_TRUE(ads->FullScreenObject()->ActiveInHierarchy());
  ads->ScriptCommand("applovin", "interstitial", "display-fail");
  EXPECT_FALSE(ads->FullScreenObject()->ActiveInHierarchy());
  EXPECT_EQ(displayFailures, std::vector<std::string>{"DisplayFailed"});

  // No ad is showing and no load is in flight, so both commands wait: this one for the next show,
  // the following one for the next load. Without the load-ok the fill of 0 would leave nothing to
  // show.
  ads->ScriptCommand("applovin", "interstitial", "display-fail");
  ads->ScriptCommand("applovin", "interstitial", "load-ok");
  al::Sdk::Interstitial().Load("inter");
  FramesFor(10.1);
  al::Sdk::Interstitial().Show("inter");
  EXPECT_EQ(displayFailures, (std::vector<std::string>{"DisplayFailed", "DisplayFailed"}));
  EXPECT_FALSE(ads->FullScreenObject()->ActiveInHierarchy());

  // A close or a reward with nothing showing is a mistake of the script: it changes nothing.
  for (const char* action : {"close", "reward"}) {
    // Reward is tried on the rewarded format, since on an interstitial it would be rejected as a
    // bad argument and not for its timing.
    const char* format = action == std::string("close") ? "interstitial" : "rewarded";
    try {
      ads->ScriptCommand("admob", format, action);
      ADD_FAILURE() << action << " with nothing showing did not throw";
    } catch (const InvalidOperationError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("ad admob ") + format + " " + action +
                                           ": no admob " + format + " ad is showing");
    }
  }

  struct Bad {
    const char *network, *format, *action;
  };
  // Commands that can't be right at any time give an ArgumentError: an unknown network, a format
  // the network lacks, or an action the format doesn't have. A valid command at the wrong moment
  // gives the InvalidOperationError above.
  const Bad bad[] = {{"facebook", "interstitial", "close"}, {"admob", "sdk", "load-ok"},
                     {"applovin", "native", "load-ok"},     {"admob", "banner", "close"},
                     {"admob", "interstitial", "reward"},   {"admob", "interstitial", "explode"}};
  for (const auto& b : bad)
    EXPECT_THROW(ads->ScriptCommand(b.network, b.format, b.action), ArgumentError)
        << b.network << " " << b.format << " " << b.action;
}

TEST_F(SimulatedAdsTest, BannersAreOffScreenUntilShownAndRefreshUntilStopped) {
  auto settings = Quick(0.1);
  settings.admob.bannerRefresh = 60;
  settings.applovin.bannerRefresh = 30;
  Start(settings);

  auto view = admob::BannerView::Create("b", admob::AdSize::Banner(), admob::AdPosition::Bottom);
  int admobLoads = 0;
  view->OnBannerAdLoaded.Add([&] { ++admobLoads; });
  view->LoadAd(Npa("1"));
  FramesFor(1);
  EXPECT_EQ(admobLoads, 1);
  auto* shown = ads->BannerObject(AdNetwork::Admob);
  // The banner's object may not exist yet or may exist switched off; both count as hidden.
  EXPECT_TRUE(!shown || !shown->ActiveInHierarchy()) << "hidden until shown";

  view->Show();
  ScreenObject* banner = ads->BannerObject(AdNetwork::Admob);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->ActiveInHierarchy());
  // 320 x 50 density-independent units, whatever the screen's density; its text readable.
  for (float density : {Screen::kDefaultDensity, 1.5f, 4.0f}) {
    Screen::SetDensity(density);
    Rect r = RectTransforms::WorldRect(*banner);
    EXPECT_FLOAT_EQ(r.width, 320 * density) << density;
    EXPECT_FLOAT_EQ(r.height, 50 * density) << density;
    // The banner is centred even when it is wider than the screen. At density 1.5 it is 480 pixels
    // wide and starts at 300; at density 4 it is 1280 wide on 1080 and starts at -100.
    EXPECT_FLOAT_EQ(r.x, (1080 - 320 * density) / 2) << "centred at " << density;
    EXPECT_FLOAT_EQ(r.y, 0) << density;
    auto* label = banner->Children().front()->GetComponent<Text>();
    // The font size is in canvas units, so it is multiplied by the canvas scale to get pixels. The
    // least allowed is 12 density-independent units, which is 18 pixels at density 1.5.
    EXPECT_GE(label->FontSize() * RectTransforms::ScaleFactor(*label->Object()), 12 * density)
        << "a readable size on the phone at " << density;
  }
  // Density is global and would change the rest of the test if left at 4.
  Screen::SetDensity(Screen::kDefaultDensity);
  // Time is counted from the show. This point is 60.5 seconds after the load was asked for but
  // only 59.5 after Show, and no refresh has come; one more second takes it past 60.
  FramesFor(59.5);
  EXPECT_EQ(admobLoads, 1);
  FramesFor(1);
  EXPECT_EQ(admobLoads, 2) << "refreshed by itself";
  view->Hide();
  EXPECT_FALSE(banner->ActiveInHierarchy());
  // Two full intervals, so a refresh that was only put off by the Hide would be seen.
  FramesFor(120);
  EXPECT_EQ(admobLoads, 2) << "a hidden banner does not refresh";

  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "refresh stopped" : "refresh on");
    auto& b = al::Sdk::Banner();
    // The banner surface is shared by both passes, so the reset drops the listener, which refers
    // to the last pass's counter, and the stopped refresh.
    b.Reset();
    int loads = 0;
    b.OnAdLoadedEvent.Add([&](const std::string&, const al::AdInfo&) { ++loads; });
    b.Create("banner", al::BannerPosition::BottomCenter);
    b.SetBackgroundColor("banner", Color::Black());
    if (stop) b.StopAutoRefresh("banner");
    b.Load("banner");
    b.Show("banner");
    FramesFor(1);
    EXPECT_EQ(loads, 1);
    ScreenObject* al = ads->BannerObject(AdNetwork::Applovin);
    ASSERT_NE(al, nullptr);
    EXPECT_TRUE(al->ActiveInHierarchy());
    EXPECT_EQ(al->GetComponent<Image>()->GetColor(), Color::Black());
    FramesFor(61);
    // With refresh on at 30 seconds, 62 seconds take in the first load and refreshes a little
    // after 30 and 60, which makes 3. The next would come at about 90.
    EXPECT_EQ(loads, stop ? 1 : 3);
    b.Hide("banner");
  }
}

TEST_F(SimulatedAdsTest, ATapOnARegisteredElementWithAnEnabledColliderIsAClick) {
  auto settings = Quick();
  settings.contentDir = TESSARY_SOURCE_DIR "/content/ads";
  Start(settings);
  auto& scene = runtime->GetScene();
  auto* headline = scene.CreateObject("Headline", canvas);
  headline->SetSizeDelta({400, 100});
  headline->SetAnchoredPosition({0, 400});
  auto* collider = scene.AddComponent<BoxCollider>(headline);
  auto* plain = scene.CreateObject("Plain", canvas);  // registered, without a collider
  // Placed far from the headline, so that a tap on one can't land on the other.
  plain->SetAnchoredPosition({0, -400});

  std::shared_ptr<admob::NativeAd> native;
  auto loader = admob::AdLoader::Builder("n").ForNativeAd().Build();
  std::vector<std::thread::id> clicks;
  loader->OnNativeAdLoaded.Add([&](auto&, auto& ad) { native = ad; });
  loader->OnNativeAdClicked.Add([&](auto& sender) {
    EXPECT_EQ(sender, loader);
    clicks.push_back(std::this_thread::get_id());
  });
  loader->LoadAd(Npa("1"));
  FramesFor(1, [&] { return native != nullptr; });
  ASSERT_TRUE(native);
  EXPECT_EQ(native->GetCallToActionText(), "Install");
  ASSERT_TRUE(native->GetIconTexture());
  EXPECT_EQ(native->GetIconTexture()->width, 128);
  ASSERT_EQ(native->GetImageTextures().size(), 1u);
  ASSERT_TRUE(native->GetAdChoicesLogoTexture());
  EXPECT_TRUE(native->RegisterHeadlineTextObject(headline));
  EXPECT_TRUE(native->RegisterBodyTextObject(plain));

  // Worked out once, while the element is active, so the rows that disable something still tap the
  // same spot.
  Vector2 onHeadline = CentreOf(headline);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> act;
    size_t clicks;
  };
  const Case cases[] = {
      {"tap on it", [] {}, [&] { Tap(onHeadline); }, 1},
      {"tap beside it", [] {},
       [&] {
         Tap(onHeadline + Vector2{0, 200});
       },
       0},
      {"tap on the element without a collider", [] {}, [&] { Tap(CentreOf(plain)); }, 0},
      {"collider disabled", [&] { collider->SetEnabled(false); }, [&] { Tap(onHeadline); }, 0},
      {"element switched off", [&] { headline->SetActive(false); }, [&] { Tap(onHeadline); }, 0},
      {"a drag is no tap", [] {},
       [&] {
         InputQueue::PointerDown(onHeadline);
         // A move of 30 between down and up is enough to make it a drag, so the release is not
         // taken as a tap.
         InputQueue::PointerMove(onHeadline + Vector2{30, 0});
         InputQueue::PointerUp(onHeadline + Vector2{30, 0});
         Frames(1);
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows change the collider and the element, so both are put back before each row arranges its
    // own state.
    collider->SetEnabled(true);
    headline->SetActive(true);
    clicks.clear();
    c.arrange();
    c.act();
    // Events from a tap have been raised by the time its frame returns, so the list can be read
    // without waiting.
    ASSERT_EQ(clicks.size(), c.clicks);
    for (auto id : clicks) EXPECT_EQ(id, ads->ThreadOf(AdNetwork::Admob).Id());
  }

  // While a full-screen ad covers the screen, the native ad under it gets no tap.
  collider->SetEnabled(true);
  clicks.clear();
  // The headline is active with its collider enabled here, as in the first row that gave a click.
  // Only the overlay can be what stops this tap.
  auto interstitial = LoadedInterstitial();
  interstitial->Show();
  Tap(onHeadline);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(SimulatedAdsTest, TheAppLovinStartCarriesThePrivacyFlagsAndNeverLogsTheKey) {
  auto settings = Quick();
  settings.applovin.startLatency = 0.5;
  Start(settings);
  const std::string key(86, 'k');
  std::thread::id startedOn;
  int started = 0;
  al::Sdk::OnSdkInitializedEvent().Add([&](const al::SdkConfiguration&) {
    ++started;
    startedOn = std::this_thread::get_id();
  });
  al::Sdk::SetHasUserConsent(false);
  al::Sdk::SetDoNotSell(true);
  al::Sdk::SetIsAgeRestrictedUser(false);
  al::Sdk::SetSdkKey(key);
  al::Sdk::InitializeSdk();
  // The start takes 0.5 seconds: at 0.45 nothing has been raised, and at 0.55 it has.
  FramesFor(0.45);
  EXPECT_EQ(started, 0);
  FramesFor(0.1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(startedOn, ads->ThreadOf(AdNetwork::Applovin).Id());
  EXPECT_TRUE(al::Sdk::IsInitialized());

  nlohmann::json initialize;
  for (auto& e : Events("ad_call"))
    if (e["what"] == "initialize" && e["network"] == "applovin") initialize = e;
  EXPECT_EQ(initialize["flags"],
            (nlohmann::json{
                {"hasUserConsent", false}, {"doNotSell", true}, {"ageRestrictedUser", false}}));

  // A malformed key is told of, by its shape only.
  al::Sdk::SetSdkKey(key.substr(0, 40));
  al::Sdk::InitializeSdk();
  // The message is there right after the call, without a frame in between.
  EXPECT_EQ(Texts("log", "text").back(), "AppLovin SDK: the SDK key is not 86 letters and digits");
  // The first 40 characters are part of the full key as well, so one search covers both keys.
  for (auto& e : events) EXPECT_EQ(e.dump().find(key.substr(0, 40)), std::string::npos) << e.dump();
}

TEST_F(SimulatedAdsTest, EveryCallAndEventIsInTheEventLogWithTheRequestExtras) {
  Start(Quick());
  auto ad = LoadedInterstitial();
  ad->Show();
  ads->ScriptCommand("admob", "interstitial", "close");
  std::vector<std::string> trail;
  // Other kinds of log entry are skipped, so the trail compares only the ad calls and events, in
  // the order they were logged.
  for (auto& e : events)
    if (e["event"] == "ad_call" || e["event"] == "ad_event")
      trail.push_back(e["event"].get<std::string>() + " " + e["what"].get<std::string>());
  EXPECT_EQ(trail, (std::vector<std::string>{"ad_call load", "ad_event loaded", "ad_call show",
                                             "ad_event opened", "ad_event closed"}));
  auto load = Events("ad_call").front();
  EXPECT_EQ(load["network"], "admob");
  EXPECT_EQ(load["format"], "interstitial");
  EXPECT_EQ(load["extras"], (nlohmann::json{{"npa", "0"}}));
  // The search includes the quotes, because the unit id is the single letter i and would otherwise
  // match inside ordinary words.
  for (auto& e : events) EXPECT_EQ(e.dump().find("\"i\""), std::string::npos) << "no ad unit id";
}

TEST_F(SimulatedAdsTest, TheRendererDrawsTheAdsOverTheScene) {
  Screen::SetSize(540, 960);
  Screen::SetDensity(1.3125f);  // the default phone at half its size, as the host sets it
  FontCache::Instance().SetDefaultFontFile(TESSARY_SOURCE_DIR "/content/fonts/DejaVuSans.ttf");
  OffscreenTarget target(540, 960);
  Renderer renderer(target);
  renderer.Attach(*runtime);
  auto* page = runtime->GetScene().CreateObject("Page", canvas);
  // Anchors at opposite corners with a size delta of 0 stretch the page over the whole canvas, so
  // any pixel not covered by an ad is red.
  page->SetAnchorMin({0, 0});
  page->SetAnchorMax({1, 1});
  page->SetSizeDelta({0, 0});
  runtime->GetScene().AddComponent<Image>(page)->SetColor({1, 0, 0, 1});
  Start(Quick());

  auto pixel = [&](int x, int yFromBottom) {
    Texture frame = target.Capture();
    // Rows are stored from the top with 4 bytes a pixel, so the height is flipped. For (270, 700)
    // in a 540 x 960 frame the row is 259 and the offset (259 * 540 + 270) * 4 = 560520.
    size_t at = (static_cast<size_t>(frame.height - 1 - yFromBottom) * frame.width + x) * 4;
    return std::array<int, 3>{frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]};
  };
  const std::array<int, 3> red{255, 0, 0}, black{0, 0, 0};
  Frames(1);
  EXPECT_EQ(pixel(270, 700), red);

  auto& banner = al::Sdk::Banner();
  banner.Create("banner", al::BannerPosition::BottomCenter);
  banner.SetBackgroundColor("banner", Color::Black());
  banner.Load("banner");
  banner.Show("banner");
  // With no latency the banner's load ends in the tick of the next frame, not at the call, so
  // frames have to run before it can be seen.
  Frames(2);
  EXPECT_EQ(pixel(270, 2), black) << "the banner at the bottom centre";
  // The banner is 420 pixels wide and centred in 540, so it spans 60 to 480 and leaves x = 10 to
  // the page.
  EXPECT_EQ(pixel(10, 2), red) << "320 units wide (420 pixels here), not the whole width";
  // 50 units at this density are 65.625 pixels, so 64 is still inside the banner and 67 is above
  // it.
  EXPECT_EQ(pixel(270, 64), black) << "50 units high";
  EXPECT_EQ(pixel(270, 67), red);

  auto ad = LoadedInterstitial();
  ad->Show();
  Frames(1);
  auto covered = pixel(270, 700);
  EXPECT_LT(covered[0], 40) << "the full-screen ad covers the page";
  // The same colour here as in the middle of the page means that the overlay is drawn over the
  // banner too, whose own black would otherwise show.
  EXPECT_EQ(pixel(270, 2), covered) << "and the banner";
  ads->ScriptCommand("admob", "interstitial", "close");
  Frames(1);
  EXPECT_EQ(pixel(270, 700), red);
}

}  // namespace
}  // namespace platform::ads
