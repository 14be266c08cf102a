// The ad controller over the fake networks: network choice, cooldowns, time and input around
// full-screen ads, banners, focus, consent flags and the id document at start.
#include <gtest/gtest.h>

#include "app/ads/ads_runner.h"
#include "app/ads/banner_ad_mediation.h"
#include "tests/app/ads/ads_fixture.h"

namespace {

using namespace ads_test;
using AD::AdsResult;
using platform::Time;

// Leaves the scene to the tests: each calls BuildScene with its own options, and usually StartAds
// after it.
class AdsControllerTest : public AdsFixture {};

// --- Which unit serves a request -----------------------------------------------------------

struct MediationCase {
  AdFormat format;
  // The two flags say whether the first load of each network completes or fails before the request
  // is made.
  bool admobLoaded;
  bool applovinLoaded;
};

// Builds names such as Interstitial_Admob_NoApplovin. They must differ for each row, because gtest
// does not accept duplicate names within a suite.
std::string MediationCaseName(const testing::TestParamInfo<MediationCase>& info) {
  const auto& c = info.param;
  return std::string(c.format == AdFormat::Interstitial ? "Interstitial" : "Rewarded") +
         (c.admobLoaded ? "_Admob" : "_NoAdmob") + (c.applovinLoaded ? "_Applovin" : "_NoApplovin");
}

class MediationTest : public AdsFixture, public testing::WithParamInterface<MediationCase> {};

TEST_P(MediationTest, AdmobFirstThenApplovinElseNotReadyAndBothLoad) {
  const auto& c = GetParam();
  BuildScene();
  StartAds();
  // Units that are not to be loaded fail their first load.
  if (c.admobLoaded)
    Complete(AdNetwork::Admob, c.format);
  else
    Fail(AdNetwork::Admob, c.format);
  // Failing a load, where it could have been left pending, matters for the rows with nothing
  // loaded: a load still in flight would swallow the new request, and the count of two further
  // loads would not hold.
  if (c.applovinLoaded)
    Complete(AdNetwork::Applovin, c.format);
  else
    Fail(AdNetwork::Applovin, c.format);

  // Taken right before the request and compared with no frame in between, so an AppLovin retry,
  // which waits 2 seconds, cannot slip into the difference.
  size_t loadsBefore = fake->Loads().size();
  ResultLog log;
  if (c.format == AdFormat::Interstitial)
    controller->ShowInterAd(log.Action());
  else
    controller->ShowVideoAd(log.Action());

  EXPECT_EQ(Shows(AdNetwork::Admob, c.format), c.admobLoaded ? 1u : 0u);
  // AppLovin shows only when AdMob has nothing. With both loaded the counts are 1 and 0, with
  // AppLovin alone 0 and 1.
  EXPECT_EQ(Shows(AdNetwork::Applovin, c.format), !c.admobLoaded && c.applovinLoaded ? 1u : 0u);
  auto loads = fake->Loads();
  if (c.admobLoaded || c.applovinLoaded) {
    EXPECT_TRUE(log.results.empty()) << "the result comes when the ad ends";
    EXPECT_EQ(loads.size(), loadsBefore);
  } else {
    EXPECT_EQ(log.results, std::vector<AdsResult>{AdsResult::NotReady}) << "at once";
    // A request that finds nothing asks both networks for a new ad, AdMob first, and only for the
    // format that was requested.
    ASSERT_EQ(loads.size(), loadsBefore + 2);
    EXPECT_EQ(loads[loadsBefore].network, AdNetwork::Admob);
    EXPECT_EQ(loads[loadsBefore + 1].network, AdNetwork::Applovin);
    EXPECT_EQ(loads[loadsBefore].format, c.format);
    EXPECT_EQ(loads[loadsBefore + 1].format, c.format);
  }
}

// Covers all eight combinations: two formats, each with both, either or neither network loaded.
INSTANTIATE_TEST_SUITE_P(Table, MediationTest,
                         testing::Values(MediationCase{AdFormat::Interstitial, true, true},
                                         MediationCase{AdFormat::Interstitial, true, false},
                                         MediationCase{AdFormat::Interstitial, false, true},
                                         MediationCase{AdFormat::Interstitial, false, false},
                                         MediationCase{AdFormat::Rewarded, true, true},
                                         MediationCase{AdFormat::Rewarded, true, false},
                                         MediationCase{AdFormat::Rewarded, false, true},
                                         MediationCase{AdFormat::Rewarded, false, false}),
                         MediationCaseName);

// --- Cooldowns -----------------------------------------------------------------------------

struct CoolDownCase {
  const char* name;
  // Given in seconds but waited in whole milliseconds: 0.0005 becomes 0.5 ms and truncates to 0,
  // while 0.001 becomes 1 ms.
  float coolDown;
  double waitSeconds;  // after the frame that delivered the first result
  bool showsAgain;
};

class CoolDownTest : public AdsFixture, public testing::WithParamInterface<CoolDownCase> {};

TEST_P(CoolDownTest, AfterTheFirstResult) {
  const auto& c = GetParam();
  BuildScene({.interAdCoolDown = c.coolDown});
  StartAds();
  Complete(AdNetwork::Admob, AdFormat::Interstitial);
  // Both networks are loaded because the first show uses up the AdMob ad. Its next load stays
  // pending, so the second request can only be served by AppLovin.
  Complete(AdNetwork::Applovin, AdFormat::Interstitial);

  ResultLog first;
  controller->ShowInterAd(first.Action());
  ASSERT_TRUE(fake->Close(AdNetwork::Admob, AdFormat::Interstitial));
  Frames(1);
  ASSERT_EQ(first.results, std::vector<AdsResult>{AdsResult::Watched});
  // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
  // one. For 5 + 2/60 seconds it gives 302 frames, for 2/60 it gives 2, for 0 none.
  Frames(static_cast<int>(c.waitSeconds * 60 + 0.5));

  size_t loadsBefore = fake->Loads().size();
  ResultLog second;
  controller->ShowInterAd(second.Action());
  // The AppLovin interstitial is still loaded: it shows unless the cooldown holds it back.
  EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::Interstitial), c.showsAgain ? 1u : 0u);
  // NotReady alone would not tell a cooldown from an empty stock. The unchanged load count does,
  // since a request that finds no ad asks the networks for new ones.
  if (!c.showsAgain) {
    EXPECT_EQ(second.results, std::vector<AdsResult>{AdsResult::NotReady});
    EXPECT_EQ(fake->Loads().size(), loadsBefore) << "a cooldown loads nothing";
  }
}

// The rows sit on both sides of each limit. With a wait of 0 the second request comes in the same
// frame as the first result, which is how a 1 ms cooldown can still hold it back.
INSTANTIATE_TEST_SUITE_P(
    Table, CoolDownTest,
    testing::Values(CoolDownCase{"None", 0, 0, true},
                    // 0.5 ms truncates to no wait at all.
                    CoolDownCase{"HalfAMillisecond", 0.0005f, 0, true},
                    // 1 ms is a real wait: it ends at a later frame.
                    CoolDownCase{"OneMillisecond", 0.001f, 0, false},
                    CoolDownCase{"OneMillisecondAFrameLater", 0.001f, 2.0 / 60, true},
                    CoolDownCase{"FourOfFiveSeconds", 5, 4, false},
                    CoolDownCase{"FiveSeconds", 5, 5 + 2.0 / 60, true}),
    [](const testing::TestParamInfo<CoolDownCase>& info) { return std::string(info.param.name); });

// Relies on the default cooldown of the scene, which the waits of 5 * 60 + 2 frames here and below
// are meant to outlast.
TEST_F(AdsControllerTest, EachFormatHasItsOwnCoolDown) {
  BuildScene();
  StartAds();
  Complete(AdNetwork::Admob, AdFormat::Interstitial);
  Complete(AdNetwork::Admob, AdFormat::Rewarded);

  controller->ShowInterAd(nullptr);
  ASSERT_TRUE(fake->Close(AdNetwork::Admob, AdFormat::Interstitial));
  Frames(1);
  // The interstitial cools down; the rewarded ad is not held back by it.
  controller->ShowVideoAd(nullptr);
  EXPECT_EQ(Shows(AdNetwork::Admob, AdFormat::Rewarded), 1u);
  // The reward reports the result and so starts the rewarded cooldown. The close that follows
  // requests the next ad, without which the Complete call below would have no load to complete.
  ASSERT_TRUE(fake->Reward(AdNetwork::Admob, AdFormat::Rewarded));
  Frames(1);
  ASSERT_TRUE(fake->Close(AdNetwork::Admob, AdFormat::Rewarded));
  Frames(1);

  // Now both cool down, each by its own flag.
  Complete(AdNetwork::Admob, AdFormat::Rewarded);
  // With both ads loaded again, the NotReady results below can come only from the cooldowns and
  // not from missing ads.
  Complete(AdNetwork::Admob, AdFormat::Interstitial);
  ResultLog video, inter;
  controller->ShowVideoAd(video.Action());
  controller->ShowInterAd(inter.Action());
  EXPECT_EQ(video.results, std::vector<AdsResult>{AdsResult::NotReady});
  EXPECT_EQ(inter.results, std::vector<AdsResult>{AdsResult::NotReady});
  // 302 frames: five seconds and two frames, since a wait ends at a frame and not in between.
  Frames(5 * 60 + 2);
  controller->ShowVideoAd(video.Action());
  controller->ShowInterAd(inter.Action());
  EXPECT_EQ(Shows(AdNetwork::Admob, AdFormat::Rewarded), 2u);
  EXPECT_EQ(Shows(AdNetwork::Admob, AdFormat::Interstitial), 2u);
}

TEST_F(AdsControllerTest, CoolDownFollowsErrorAndShowsWithoutCallbackButNotMediationNotReady) {
  BuildScene();
  StartAds();
  // Nothing loaded: the mediation's own NotReady starts no cooldown.
  ResultLog log;
  controller->ShowInterAd(log.Action());
  EXPECT_EQ(log.results, std::vector<AdsResult>{AdsResult::NotReady});
  // The AdMob load is left pending throughout this test, so every show comes from the AppLovin
  // interstitial.
  Complete(AdNetwork::Applovin, AdFormat::Interstitial);
  // This show follows the NotReady without a frame of waiting, which it could not do if that
  // result had started a cooldown.
  controller->ShowInterAd(log.Action());
  EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::Interstitial), 1u);

  // A display failure reports Error, and the cooldown follows it.
  ASSERT_TRUE(fake->FailDisplay(AdNetwork::Applovin, AdFormat::Interstitial));
  Frames(1);
  EXPECT_EQ(log.results, (std::vector<AdsResult>{AdsResult::NotReady, AdsResult::Error}));
  // Loads the next ad first, so that the NotReady that follows is due to the cooldown alone. The
  // show count staying at 1 confirms it.
  Complete(AdNetwork::Applovin, AdFormat::Interstitial);
  controller->ShowInterAd(log.Action());
  EXPECT_EQ(log.results.back(), AdsResult::NotReady);
  EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::Interstitial), 1u);

  // A show without a callback starts its cooldown all the same.
  Frames(5 * 60 + 2);
  controller->ShowInterAd(nullptr);
  ASSERT_EQ(Shows(AdNetwork::Applovin, AdFormat::Interstitial), 2u);
  ASSERT_TRUE(fake->Close(AdNetwork::Applovin, AdFormat::Interstitial));
  Frames(1);
  Complete(AdNetwork::Applovin, AdFormat::Interstitial);
  // The log already holds earlier results. The count shows that this request adds exactly one, as
  // back() alone could return an old entry.
  size_t count = log.results.size();
  controller->ShowInterAd(log.Action());
  EXPECT_EQ(log.results.size(), count + 1);
  EXPECT_EQ(log.results.back(), AdsResult::NotReady);
  EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::Interstitial), 2u);
}

// --- Time and input around full-screen ads -------------------------------------------------

TEST_F(AdsControllerTest, AdmobInterstitialStopsTimeAndBlocksInputUntilTheNextFrameAfterClose) {
  BuildScene();
  StartAds();
  Complete(AdNetwork::Admob, AdFormat::Interstitial);
  // Shows that the button can be reached at all. Otherwise the failed tap during the ad would
  // prove nothing about the blocking group.
  EXPECT_TRUE(TapButton());

  ResultLog log;
  controller->ShowInterAd(log.Action());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(blocker->BlocksRaycasts());
  EXPECT_FALSE(TapButton()) << "the blocking group takes the tap";
  Frames(30);
  // The frames keep running while the ad shows, but a time scale of 0 makes their scaled delta 0.
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_TRUE(log.results.empty());

  size_t loads = Loads(AdNetwork::Admob, AdFormat::Interstitial);
  ASSERT_TRUE(fake->Close(AdNetwork::Admob, AdFormat::Interstitial));
  // Handed to the main thread: nothing changes until the next frame update.
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(log.results.empty());
  // This one frame does everything at once: it restores the time scale, releases the input,
  // reports Watched and requests the next ad.
  Frames(1);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(blocker->BlocksRaycasts());
  EXPECT_EQ(log.results, std::vector<AdsResult>{AdsResult::Watched});
  EXPECT_EQ(Loads(AdNetwork::Admob, AdFormat::Interstitial), loads + 1) << "the next ad";
  EXPECT_TRUE(TapButton());
  Frames(10);
  EXPECT_EQ(log.results.size(), 1u);
}

TEST_F(AdsControllerTest, AdmobInterstitialThatFailsToShowReportsErrorAndRestores) {
  BuildScene();
  StartAds();
  Complete(AdNetwork::Admob, AdFormat::Interstitial);
  ResultLog log;
  controller->ShowInterAd(log.Action());
  // An ad that fails to display never gets a close, so the failure has to restore time and input
  // itself. Otherwise the game would stay frozen behind the blocker.
  ASSERT_TRUE(fake->FailDisplay(AdNetwork::Admob, AdFormat::Interstitial));
  Frames(1);
  EXPECT_EQ(log.results, std::vector<AdsResult>{AdsResult::Error});
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(blocker->BlocksRaycasts());
}

TEST_F(AdsControllerTest, AppLovinInterstitialAndAppOpenStopTimeRewardedDoesNot) {
  struct Case {
    AdFormat format;
    bool stopsTime;
  };
  BuildScene();
  StartAds();
  // With both AdMob loads failed, the controller falls through to AppLovin for the interstitial
  // and the rewarded ad.
  Fail(AdNetwork::Admob, AdFormat::Interstitial);
  Fail(AdNetwork::Admob, AdFormat::Rewarded);
  for (auto c : {Case{AdFormat::Interstitial, true}, Case{AdFormat::Rewarded, false},
                 Case{AdFormat::AppOpen, true}}) {
    SCOPED_TRACE(platform::ads::AdFormatName(c.format));
    // Only the cooldown needs the wait; the AppLovin loads stay pending meanwhile and are
    // completed after it, one format per round.
    Frames(5 * 60 + 2);  // past any cooldown
    Complete(AdNetwork::Applovin, c.format);
    ResultLog log;
    if (c.format == AdFormat::Interstitial) controller->ShowInterAd(log.Action());
    if (c.format == AdFormat::Rewarded) controller->ShowVideoAd(log.Action());
    if (c.format == AdFormat::AppOpen) controller->ShowAppOpenAd(log.Action());
    ASSERT_TRUE(fake->IsShowing(AdNetwork::Applovin, c.format));
    EXPECT_EQ(Time::TimeScale(), c.stopsTime ? 0.0f : 1.0f);
    EXPECT_FALSE(blocker->BlocksRaycasts()) << "the AppLovin ad takes input itself";
    ASSERT_TRUE(fake->Close(AdNetwork::Applovin, c.format));
    Frames(1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // Closing yields Watched, for the rewarded ad whether or not it granted its reward.
    EXPECT_EQ(log.results, std::vector<AdsResult>{AdsResult::Watched});
  }
  auto info = LogLines("info");
  // Three ads are closed in the loop, but exactly two of these lines are logged.
  EXPECT_EQ(std::count(info.begin(), info.end(), "Interstitial dismissed"), 2);
}

TEST_F(AdsControllerTest, AdmobRewardedClosedBeforeItsRewardReportsNothingAndStartsNoCoolDown) {
  BuildScene();
  StartAds();
  Complete(AdNetwork::Admob, AdFormat::Rewarded);
  ResultLog log;
  controller->ShowVideoAd(log.Action());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  size_t loads = fake->Loads().size();
  // Closing without a Reward call first stands for a user who leaves the ad early. The callback
  // then gets no result at all, not even an Error.
  ASSERT_TRUE(fake->Close(AdNetwork::Admob, AdFormat::Rewarded));
  Frames(10);
  EXPECT_TRUE(log.results.empty());
  EXPECT_EQ(fake->Loads().size(), loads) << "no new ad is requested";

  // No cooldown runs: the next request finds no ad (not a cooldown) and asks both networks.
  controller->ShowVideoAd(log.Action());
  EXPECT_EQ(log.results, std::vector<AdsResult>{AdsResult::NotReady});
  // One load from the start and one from this request. A running cooldown would also answer
  // NotReady but would load nothing, so the count tells the two apart.
  EXPECT_EQ(Loads(AdNetwork::Admob, AdFormat::Rewarded), 2u);
}

// The reward is reported at once; the ad stays on screen until the user closes it, and only then
// does the next one load (a load before would destroy the ad on screen).
TEST_F(AdsControllerTest, AdmobRewardedEarnedReportsWatchedOnceInTheNextFrameAndStaysUntilClosed) {
  BuildScene();
  StartAds();
  Complete(AdNetwork::Admob, AdFormat::Rewarded);
  ResultLog log;
  controller->ShowVideoAd(log.Action());
  ASSERT_TRUE(fake->Reward(AdNetwork::Admob, AdFormat::Rewarded));
  EXPECT_TRUE(log.results.empty());
  // Taken between the reward and the next frame, so the recorded frame of the result must be
  // exactly one higher.
  int64_t rewardFrame = Time::FrameCount();
  Frames(1);
  EXPECT_EQ(log.results, std::vector<AdsResult>{AdsResult::Watched});
  EXPECT_EQ(log.frames, std::vector<int64_t>{rewardFrame + 1});
  // Ten seconds is longer than the cooldown that the reward started, so the end of the cooldown
  // does not trigger a load either. Only the close below does.
  Frames(60 * 10);
  EXPECT_EQ(Loads(AdNetwork::Admob, AdFormat::Rewarded), 1u) << "none while the ad shows";
  ASSERT_TRUE(fake->Close(AdNetwork::Admob, AdFormat::Rewarded)) << "still on screen";
  Frames(1);
  EXPECT_EQ(Loads(AdNetwork::Admob, AdFormat::Rewarded), 2u) << "the next one, after the close";
  Frames(5);
  EXPECT_EQ(log.results.size(), 1u);
}

// --- Runner ----------------------------------------------------------------------------------

TEST_F(AdsControllerTest, RunnerRunsTheRewardActionsOncePerReportedResult) {
  BuildScene();
  auto& scene = runtime->GetScene();
  auto* runner = scene.AddComponent<AD::AdsRunner>(scene.CreateObject("Runner"));
  runner->adsController = controller;
  int rewards = 0;
  // Counts how often the actions run. The count rises with each reported result whatever its
  // value, so NotReady, Watched and NotReady again bring it to 3.
  runner->rewardActions.AddListener([&] { ++rewards; });
  StartAds();

  runner->ShowVideoAdWithRewardAction();  // nothing loaded: NotReady at once
  EXPECT_EQ(rewards, 1);

  Complete(AdNetwork::Admob, AdFormat::Rewarded);
  runner->ShowVideoAdWithRewardAction();
  ASSERT_TRUE(fake->Close(AdNetwork::Admob, AdFormat::Rewarded));  // before its reward
  // A close before the reward reports no result, so the count stays at 1 even after several
  // frames.
  Frames(5);
  EXPECT_EQ(rewards, 1) << "an ad that reports nothing runs nothing";

  Complete(AdNetwork::Admob, AdFormat::Interstitial);
  runner->ShowInterAdWithRewardAction();
  EXPECT_EQ(rewards, 1);
  ASSERT_TRUE(fake->Close(AdNetwork::Admob, AdFormat::Interstitial));
  Frames(1);
  // The Watched result arrives with the frame after the close and adds one. It also starts the
  // cooldown that the next call runs into.
  EXPECT_EQ(rewards, 2);
  runner->ShowInterAdWithRewardAction();  // cooldown: NotReady at once
  EXPECT_EQ(rewards, 3);
}

// --- Banners ---------------------------------------------------------------------------------

TEST_F(AdsControllerTest, TheFirstBannerToLoadIsShownForGood) {
  // Runs both orders, so the winner is decided by which banner loads first and not by a preference
  // for one network.
  for (AdNetwork first : {AdNetwork::Applovin, AdNetwork::Admob}) {
    SCOPED_TRACE(platform::ads::AdNetworkName(first));
    // Each round needs a fresh fake and an empty log, because a banner that has won stays the
    // shown one. The fixture has already run SetUp once, so it is torn down before being set up
    // again.
    TearDown();
    SetUp();
    BuildScene();
    StartAds();
    AdNetwork second = first == AdNetwork::Admob ? AdNetwork::Applovin : AdNetwork::Admob;
    // The AppLovin banner does not refresh by itself while it is hidden, even though its first
    // load has been requested.
    EXPECT_FALSE(fake->IsBannerAutoRefreshing(AdNetwork::Applovin));
    // Drops the lines logged during the start, so the counts below cover only what the banner
    // loads cause.
    events.clear();
    Complete(first, AdFormat::Banner);
    EXPECT_TRUE(fake->IsBannerVisible(first));
    // A refresh of the shown banner neither hides it nor announces it again.
    if (first == AdNetwork::Admob) {
      ASSERT_TRUE(fake->RefreshBanner(AdNetwork::Admob));
      Frames(1);
      EXPECT_TRUE(fake->IsBannerVisible(AdNetwork::Admob));
    }
    Complete(second, AdFormat::Banner);
    // Leaves the late banner time to show itself before the check that it stays hidden.
    Frames(3);
    EXPECT_TRUE(fake->IsBannerVisible(first));
    EXPECT_FALSE(fake->IsBannerVisible(second));
    auto info = LogLines("info");
    const char* firstName =
        first == AdNetwork::Admob ? "AD.Admob.BannerAd" : "AD.AppLovin.BannerAd";
    const char* secondName =
        first == AdNetwork::Admob ? "AD.AppLovin.BannerAd" : "AD.Admob.BannerAd";
    // The class name of the winning banner is logged once, and the name of the late one not at
    // all. The refresh above would raise the first count to 2 if it announced the banner again.
    EXPECT_EQ(std::count(info.begin(), info.end(), firstName), 1);
    EXPECT_EQ(std::count(info.begin(), info.end(), secondName), 0);
    EXPECT_EQ(controller->BannerAd()->FirstLoadedBanner()->ClassName(), std::string(firstName));
  }
}

TEST_F(AdsControllerTest, BannerLoadFailuresAreLoggedAndNothingShows) {
  BuildScene();
  StartAds();
  Fail(AdNetwork::Admob, AdFormat::Banner);
  Fail(AdNetwork::Applovin, AdFormat::Banner);
  // 70 seconds, longer than the 64 second cap of the AppLovin backoff, so a retry with even the
  // longest wait would have appeared in the load counts.
  Frames(60 * 70);
  EXPECT_FALSE(fake->IsBannerVisible(AdNetwork::Admob));
  EXPECT_FALSE(fake->IsBannerVisible(AdNetwork::Applovin));
  EXPECT_EQ(Loads(AdNetwork::Admob, AdFormat::Banner), 1u) << "no retry";
  EXPECT_EQ(Loads(AdNetwork::Applovin, AdFormat::Banner), 1u) << "no retry";
  auto errors = LogLines("error");
  // Compares only the start of each line, because the rest depends on the network's error. Two
  // matches mean one line for each network.
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& s) {
                            return s.rfind("bannerAd loadAdError Message is ", 0) == 0;
                          }),
            2);
  EXPECT_EQ(controller->BannerAd()->FirstLoadedBanner(), nullptr);
}

// --- Focus -------------------------------------------------------------------------------------

TEST_F(AdsControllerTest, EveryFocusGainAsksTheAppOpenUnit) {
  BuildScene();
  StartAds();
  ASSERT_EQ(Loads(AdNetwork::Applovin, AdFormat::AppOpen), 1u);
  runtime->SetFocus(true);  // still loading: nothing to show, nothing more to load
  EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::AppOpen), 0u);
  EXPECT_EQ(Time::TimeScale(), 1.0f);

  // The start gives one load and each close one more, so round 1 ends with one show and two loads,
  // and round 3 with three shows and four loads.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    Complete(AdNetwork::Applovin, AdFormat::AppOpen);
    runtime->SetFocus(false);
    // Losing the focus shows nothing. The count moves from round - 1 to round only when the focus
    // comes back.
    EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::AppOpen), static_cast<size_t>(round - 1));
    runtime->SetFocus(true);
    EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::AppOpen), static_cast<size_t>(round));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ASSERT_TRUE(fake->Close(AdNetwork::Applovin, AdFormat::AppOpen));
    Frames(1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Loads(AdNetwork::Applovin, AdFormat::AppOpen), static_cast<size_t>(round + 1));
  }
  // Not subject to cooldowns: a loaded app-open ad shows right after the last one.
  Complete(AdNetwork::Applovin, AdFormat::AppOpen);
  EXPECT_TRUE(controller->IsAppOpenAdLoaded());
  // No time passes between the end of the last ad's frame and this gain but for the load, so a
  // cooldown would keep the count at 3.
  runtime->SetFocus(true);
  EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::AppOpen), 4u);
}

// --- Starting the networks -----------------------------------------------------------------

TEST_F(AdsControllerTest, NothingLoadsBeforeTheStartAndUnitsGetTheDocumentIds) {
  BuildScene();
  Frames(10);
  // Ten frames without StartLoadingAds request no ads. Building the scene alone is not enough to
  // start a network.
  EXPECT_TRUE(fake->Loads().empty());
  EXPECT_FALSE(fake->IsStartRequested(AdNetwork::Applovin));
  ResultLog log;
  controller->ShowInterAd(log.Action());
  EXPECT_EQ(log.results, std::vector<AdsResult>{AdsResult::NotReady});
  // The AdMob unit has no id yet; the AppLovin unit has its id from the settings.
  auto loads = fake->Loads();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].network, AdNetwork::Applovin);
  EXPECT_EQ(loads[0].format, AdFormat::Interstitial);

  StartAds();
  EXPECT_TRUE(fake->IsStartRequested(AdNetwork::Admob));
  // Keyed by network and format, such as "admob interstitial". AppLovin's interstitial may have
  // been requested before the start as well; a later load of the same key overwrites the earlier
  // entry.
  std::map<std::string, std::string> idOf;
  for (auto& load : fake->Loads())
    idOf[std::string(platform::ads::AdNetworkName(load.network)) + " " +
         platform::ads::AdFormatName(load.format)] = load.adUnitId;
  EXPECT_EQ(idOf["admob interstitial"], "admob-inter");
  EXPECT_EQ(idOf["admob rewarded"], "admob-rewarded");
  EXPECT_EQ(idOf["admob banner"], "admob-banner");
  EXPECT_EQ(idOf["applovin interstitial"], kInterId);
  EXPECT_EQ(idOf["applovin rewarded"], kRewardedId);
  EXPECT_EQ(idOf["applovin app-open"], kAppOpenId);
  EXPECT_EQ(idOf["applovin banner"], kBannerId);
}

TEST_F(AdsControllerTest, UnreadableDocumentStartsAdmobWithTheDefaultIds) {
  // The document ends after a comma with no closing brace, so it cannot be parsed. Its one
  // readable id, "x", must not be used: all three formats fall back to their defaults.
  BuildScene({.idDocument = R"({"InterstitialAdId": "x",)"});
  controller->StartLoadingAds();
  WaitForAdmob();
  std::map<AdFormat, std::string> idOf;
  for (auto& load : fake->Loads())
    if (load.network == AdNetwork::Admob) idOf[load.format] = load.adUnitId;
  EXPECT_EQ(idOf[AdFormat::Interstitial], "default-inter");
  EXPECT_EQ(idOf[AdFormat::Rewarded], "default-rewarded");
  EXPECT_EQ(idOf[AdFormat::Banner], "default-banner");
  auto errors = LogLines("error");
  ASSERT_EQ(errors.size(), 1u);
  // Only the prefix is compared, as the text after it describes the parsing error.
  EXPECT_EQ(errors[0].rfind("DownloadConfigError: ", 0), 0u);
}

TEST_F(AdsControllerTest, AdmobDisabledServesEverythingFromApplovin) {
  BuildScene({.admobEnabled = false});
  controller->StartLoadingAds();
  StartAppLovin();
  // Half a second of frames gives a stray AdMob start or load time to appear before both are ruled
  // out.
  Frames(30);
  for (auto& load : fake->Loads()) EXPECT_EQ(load.network, AdNetwork::Applovin);
  EXPECT_FALSE(fake->IsStartRequested(AdNetwork::Admob));
  Complete(AdNetwork::Applovin, AdFormat::Interstitial);
  controller->ShowInterAd(nullptr);
  EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::Interstitial), 1u);
}

TEST_F(AdsControllerTest, AppLovinStartsWithTheStoredConsentAndTheKeyIsNeverLogged) {
  struct Case {
    const char* stored;  // null: never asked
    bool consent;
  };
  // Covers the three states of the stored flag. Absent and "0" both start without consent, but
  // only the absent one still needs the consent page.
  for (auto c : {Case{nullptr, false}, Case{"1", true}, Case{"0", false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    TearDown();
    SetUp();
    // Stored after SetUp, which begins each round anew, and before StartAds, because the start
    // request takes the consent as it is at that moment.
    if (c.stored) prefs->SetString("IsApplovinConsent", c.stored);
    BuildScene();
    EXPECT_EQ(controller->NeedShowConsentPage(), c.stored == nullptr);
    StartAds();
    auto start = fake->StartRequest(AdNetwork::Applovin);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->hasUserConsent, c.consent);
    // The do-not-sell flag is the inverse of the consent, so a user who was never asked starts
    // with no consent and with do-not-sell set.
    EXPECT_EQ(start->doNotSell, !c.consent);
    EXPECT_FALSE(start->ageRestrictedUser);
    EXPECT_EQ(start->sdkKey, kSdkKey);

    // A later change is stored but reaches the SDK only at the next start.
    settings->ApplovinSettings()->SetIsPersonalizeAds(!c.consent);
    EXPECT_EQ(fake->StartRequest(AdNetwork::Applovin)->hasUserConsent, c.consent);
    // Holds for the absent case too: setting the choice stores it, and any stored choice counts as
    // an answer.
    EXPECT_FALSE(controller->NeedShowConsentPage());
    for (auto& e : events) {
      // Searches the whole event as dumped text, so the SDK key or an ad unit id is found in
      // whichever field it might appear.
      auto text = e.dump();
      EXPECT_EQ(text.find(kSdkKey), std::string::npos) << text;
      for (const char* id : {kInterId, kRewardedId, kAppOpenId, kBannerId})
        EXPECT_EQ(text.find(id), std::string::npos) << text;
    }
  }
}

TEST_F(AdsControllerTest, ConsentPageDependsOnAppLovinAlone) {
  prefs->SetString("IsAdmobNpa", "0");
  BuildScene();
  // An answer stored for AdMob alone still leaves the page due. Below, an AppLovin answer of "0"
  // is enough even with the AdMob one deleted, and both changes take effect without a new scene.
  EXPECT_TRUE(controller->NeedShowConsentPage());
  prefs->SetString("IsApplovinConsent", "0");
  prefs->DeleteKey("IsAdmobNpa");
  EXPECT_FALSE(controller->NeedShowConsentPage());
}

TEST_F(AdsControllerTest, NpaIsReadForEachRequest) {
  BuildScene();
  StartAds();
  // Returns the "npa" extra of the latest AdMob load of the format, as later matches overwrite
  // earlier ones. It is empty if there was no such load.
  auto npaOfLast = [&](AdFormat format) {
    std::string npa;
    for (auto& load : fake->Loads())
      if (load.network == AdNetwork::Admob && load.format == format) npa = load.extras["npa"];
    return npa;
  };
  EXPECT_EQ(npaOfLast(AdFormat::Interstitial), "1") << "never asked: non-personalized";
  // Both loads must end before the next request, so that it finds nothing to show and makes AdMob
  // load again with the new setting.
  Fail(AdNetwork::Admob, AdFormat::Interstitial);
  Fail(AdNetwork::Applovin, AdFormat::Interstitial);
  settings->AdmobSettings()->SetIsPersonalizeAds(true);
  controller->ShowInterAd(nullptr);  // nothing loaded: both networks load again
  EXPECT_EQ(npaOfLast(AdFormat::Interstitial), "0");
  // The stored flag is the inverse of the argument: allowing personalized ads writes "0", and that
  // same value goes out with the next request.
  EXPECT_EQ(prefs->GetString("IsAdmobNpa"), "0");
}

}  // namespace
