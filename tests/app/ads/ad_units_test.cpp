// The units of both networks on their own: hand-offs, results, loads, logs and the AppLovin
// backoff, over the in-process fake.
#include <gtest/gtest.h>

#include <cmath>

#include "app/ads/admob/banner_ad.h"
#include "app/ads/admob/inter_ad.h"
#include "app/ads/admob/video_ad.h"
#include "app/ads/applovin/app_lovin_interstitial_ad.h"
#include "app/ads/applovin/app_lovin_rewarded_ad.h"
#include "app/ads/applovin/app_open_ad.h"
#include "app/ads/applovin/full_screen_unit.h"
#include "platform/ads/applovin/error_info.h"
#include "tests/app/ads/ads_fixture.h"

namespace {

using namespace ads_test;
using AD::AdsResult;
using platform::Time;
using platform::ads::applovin::ErrorCode;
using platform::ads::applovin::ErrorInfo;

// Builds the scene without a controller, so no other code shows or loads ads. Each test constructs
// its own units from the shared settings and drives them directly, which lets it count loads and
// results exactly.
class AdUnitsTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    BuildScene({.withController = false});
  }
  // One frame at 60 frames per second, used as the timing tolerance. Tests here turn seconds into
  // frames the same way, so 60 * 10 frames stand for ten seconds.
  static constexpr double kFrame = 1.0 / 60;
};

// --- AppLovin ----------------------------------------------------------------------------------

TEST_F(AdUnitsTest, BackoffDoublesUpToSixtyFourSecondsAndResetsOnSuccess) {
  AD::AppLovin::AppLovinInterstitialAd unit(settings);
  unit.LoadAd();
  // Seconds from a failure to the next load: 2^min(6, attempt).
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  // Fails the load in flight, then steps one frame at a time until the load count changes, and
  // returns the unscaled seconds that passed. A load must be pending when it is called, or
  // FailLoad has nothing to fail.
  auto failAndTimeTheRetry = [&]() -> double {
    size_t loads = Loads(AdNetwork::Applovin, AdFormat::Interstitial);
    double failedAt = Time::UnscaledTime();
    EXPECT_TRUE(fake->FailLoad(AdNetwork::Applovin, AdFormat::Interstitial));
    while (Loads(AdNetwork::Applovin, AdFormat::Interstitial) == loads) {
      // Gives up well above the longest expected wait of 64 seconds. The -1 then fails the lower
      // bound check, so a retry that never comes is a failed test and not an endless loop.
      if (Time::UnscaledTime() - failedAt > 100) return -1;
      Frames(1);
    }
    return Time::UnscaledTime() - failedAt;
  };
  // The attempt number is i + 1: the first failure waits 2^1 = 2 seconds and the sixth 2^6 = 64.
  // The seventh and eighth stay at 64 because the exponent is capped at 6.
  for (size_t i = 0; i < std::size(expected); ++i) {
    double waited = failAndTimeTheRetry();
    // The failure reaches the unit at the next frame, and the wait ends at a frame.
    EXPECT_GE(waited, expected[i]) << "failure " << i + 1;
    EXPECT_LE(waited, expected[i] + 3 * kFrame) << "failure " << i + 1;
    // The counter itself is not capped: it reaches 7 and 8 while the wait stays at 64 seconds.
    EXPECT_EQ(unit.RetryAttempt(), static_cast<int>(i + 1));
  }
  // The last retry left a load in flight. Completing it, not starting it, is what sets the attempt
  // counter back to 0.
  Complete(AdNetwork::Applovin, AdFormat::Interstitial);
  EXPECT_EQ(unit.RetryAttempt(), 0);
  EXPECT_TRUE(unit.IsAdLoaded());
  // Shown, closed and loading again: the next failure waits 2 seconds again.
  unit.ShowAd(nullptr);
  ASSERT_TRUE(fake->Close(AdNetwork::Applovin, AdFormat::Interstitial));
  // The close reaches the unit in this frame, and the unit then requests its next ad. Without the
  // frame the lambda would have no pending load to fail.
  Frames(1);
  double waited = failAndTimeTheRetry();
  EXPECT_GE(waited, 2.0);
  EXPECT_LE(waited, 2.0 + 3 * kFrame);
}

TEST_F(AdUnitsTest, ApplovinShowWithoutAReadyAdReportsAtOnceAndLoads) {
  AD::AppLovin::AppLovinInterstitialAd inter(settings);
  AD::AppLovin::AppLovinRewardedAd rewarded(settings);
  Assets::Scripts::AD::Applovin::AppOpenAd appOpen(settings);
  // The app-open unit is reached through the mediation base class and the other two through IAds,
  // so exactly one of the two pointers is set in each row.
  struct Case {
    const char* name;
    AD::AdsInterfaces::IAds* iads;
    ::AD::AdMediationBaseClass* base;
    AdFormat format;
    AdsResult result;
  };
  const Case cases[] = {
      {"interstitial", &inter, nullptr, AdFormat::Interstitial, AdsResult::Error},
      {"rewarded", &rewarded, nullptr, AdFormat::Rewarded, AdsResult::NotReady},
      {"app-open", nullptr, &appOpen, AdFormat::AppOpen, AdsResult::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResultLog log;
    size_t loads = Loads(AdNetwork::Applovin, c.format);
    if (c.iads)
      c.iads->ShowAd(log.Action());
    else
      c.base->ShowAd(log.Action());
    // Checked before a frame runs, which proves that the callback is called inside ShowAd. The
    // size check after three more frames proves that it is not called a second time.
    EXPECT_EQ(log.results, std::vector<AdsResult>{c.result}) << "during the call";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The show that found nothing requests exactly one load, as none was in flight before it.
    EXPECT_EQ(Loads(AdNetwork::Applovin, c.format), loads + 1);
    Frames(3);
    EXPECT_EQ(log.results.size(), 1u);
  }
  // The app-open unit on focus: an empty callback, only a load (already in flight: ignored).
  appOpen.ShowAd(nullptr);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_TRUE(appOpen.IsCoolDownEnd()) << "app-open ads never cool down";
}

TEST_F(AdUnitsTest, ApplovinSecondShowReplacesTheFirstCallback) {
  AD::AppLovin::AppLovinInterstitialAd unit(settings);
  unit.LoadAd();
  Complete(AdNetwork::Applovin, AdFormat::Interstitial);
  ResultLog first, second;
  unit.ShowAd(first.Action());
  ASSERT_TRUE(fake->IsShowing(AdNetwork::Applovin, AdFormat::Interstitial));
  // The unit holds one callback at a time, so this call overwrites the first one and gets its
  // Error at once. When the first ad then closes, neither callback is left to hear of it: first
  // stays empty and second keeps its single entry.
  unit.ShowAd(second.Action());  // nothing ready while the first shows
  ASSERT_TRUE(fake->Close(AdNetwork::Applovin, AdFormat::Interstitial));
  Frames(2);
  EXPECT_TRUE(first.results.empty());
  EXPECT_EQ(second.results, std::vector<AdsResult>{AdsResult::Error});
}

TEST_F(AdUnitsTest, ApplovinLogLines) {
  AD::AppLovin::AppLovinInterstitialAd inter(settings);
  AD::AppLovin::AppLovinRewardedAd rewarded(settings);
  inter.LoadAd();
  rewarded.LoadAd();
  Fail(AdNetwork::Applovin, AdFormat::Interstitial);
  // The error code and the message differ on purpose: the expected log line carries the code name
  // NetworkTimeout and not the text "slow".
  ASSERT_TRUE(fake->FailLoad(AdNetwork::Applovin, AdFormat::Rewarded,
                             ErrorInfo::Failure(ErrorCode::NetworkTimeout, "slow")));
  Frames(1);
  EXPECT_EQ(LogLines("error"),
            std::vector<std::string>{"rewardedAd loadAdError Message is NetworkTimeout"})
      << "only the rewarded unit logs a failed load";

  // Drops the load failure logged above, so that the next check sees the display failures alone.
  events.clear();
  // Both units failed once and so wait 2 seconds. 123 frames are 2.05 seconds, the same
  // three-frame margin that the backoff test allows.
  Frames(2 * 60 + 3);  // both retry
  Complete(AdNetwork::Applovin, AdFormat::Interstitial);
  Complete(AdNetwork::Applovin, AdFormat::Rewarded);
  ResultLog log;
  inter.ShowAd(log.Action());
  ASSERT_TRUE(fake->FailDisplay(AdNetwork::Applovin, AdFormat::Interstitial,
                                ErrorInfo::Failure(ErrorCode::DisplayFailed, "broken")));
  rewarded.ShowAd(log.Action());
  ASSERT_TRUE(fake->FailDisplay(AdNetwork::Applovin, AdFormat::Rewarded,
                                ErrorInfo::Failure(ErrorCode::AdAlreadyShowing, "busy")));
  Frames(1);
  // Both shows share one log, and one frame delivers both failures, so two Errors are expected in
  // it.
  EXPECT_EQ(log.results, (std::vector<AdsResult>{AdsResult::Error, AdsResult::Error}));
  EXPECT_EQ(LogLines("error"),
            (std::vector<std::string>{
                "Interstitial failed to display with error code: DisplayFailed",
                "Rewarded ad failed to display with error code: AdAlreadyShowing"}));
  // Both requested their next ad after the failed show.
  EXPECT_EQ(fake->PendingLoadCount(AdNetwork::Applovin, AdFormat::Interstitial), 1u);
  // The count of 1 also shows that a failed display does not request its next ad twice.
  EXPECT_EQ(fake->PendingLoadCount(AdNetwork::Applovin, AdFormat::Rewarded), 1u);
}

// --- The cooldown of the mediation base ------------------------------------------------------

class CoolingMediation : public ::AD::AdMediationBaseClass {
 public:
  using AdMediationBaseClass::AdMediationBaseClass;
  void ShowAd(::AD::AdsResultAction) override {}
  bool IsAdLoaded() override { return false; }
  void LoadAd() override {}
  // Starts a wait of the base class and detaches it, so the call returns while the wait still runs
  // and several waits can overlap. The overrides above are stubs that only make the class
  // concrete.
  void CoolDown(int milliseconds) { WaitForCoolDown(milliseconds).Detach(); }
};

TEST_F(AdUnitsTest, CoolDownsAreNeitherCancelledNorMerged) {
  CoolingMediation mediation(settings);
  EXPECT_TRUE(mediation.IsCoolDownEnd());
  mediation.CoolDown(0);
  EXPECT_TRUE(mediation.IsCoolDownEnd()) << "a wait of 0 ends within the call";

  // The first of two overlapping waits to end sets the flag.
  mediation.CoolDown(5000);
  // The shorter wait starts last but ends first. It sets the flag after about 1 second although
  // the 5 second wait still has about 4 to go, so overlapping waits do not add up or extend each
  // other.
  mediation.CoolDown(1000);
  EXPECT_FALSE(mediation.IsCoolDownEnd());
  // The loop below is bounded to 10 seconds, so a flag that is never set fails the EXPECT_NEAR
  // check and does not hang the run.
  double start = Time::UnscaledTime();
  while (!mediation.IsCoolDownEnd() && Time::UnscaledTime() - start < 10) Frames(1);
  EXPECT_NEAR(Time::UnscaledTime() - start, 1.0, 2 * kFrame);
}

// --- AdMob -------------------------------------------------------------------------------------

TEST_F(AdUnitsTest, AdmobNotReadyTimingDiffersByFormat) {
  AD::Admob::InterAd inter(settings, blocker);
  AD::Admob::VideoAd video(settings);
  ResultLog interLog, videoLog;
  // Taken before both shows, so the last check can pin the rewarded result to the very next frame.
  int64_t frame = Time::FrameCount();
  inter.ShowAd(interLog.Action());
  video.ShowAd(videoLog.Action());
  EXPECT_EQ(interLog.results, std::vector<AdsResult>{AdsResult::NotReady}) << "during the call";
  EXPECT_TRUE(videoLog.results.empty()) << "the rewarded unit reports in the next frame";
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(blocker->BlocksRaycasts());
  Frames(1);
  EXPECT_EQ(videoLog.results, std::vector<AdsResult>{AdsResult::NotReady});
  EXPECT_EQ(videoLog.frames, std::vector<int64_t>{frame + 1});
}

TEST_F(AdUnitsTest, AdmobRewardedSecondShowBeforeTheResultGetsItAlone) {
  AD::Admob::VideoAd video(settings);
  ResultLog first, second;
  video.ShowAd(first.Action());
  // The result of the first call is still waiting for the next frame. By the time it is delivered
  // the stored callback is the second one, which gets one NotReady and not two.
  video.ShowAd(second.Action());
  Frames(2);
  EXPECT_TRUE(first.results.empty());
  EXPECT_EQ(second.results, std::vector<AdsResult>{AdsResult::NotReady});
}

TEST_F(AdUnitsTest, AdmobLoadsNeedAnIdAndAdmobEnabledAndFailuresAreLoggedOnce) {
  AD::Admob::InterAd inter(settings, blocker);
  AD::Admob::VideoAd video(settings);
  inter.LoadAd();
  video.LoadAd();
  EXPECT_TRUE(fake->Loads().empty()) << "no id before Initialize";
  EXPECT_FALSE(inter.IsAdLoaded());

  // Initialize sets the id and also starts the first load: the FailLoad calls below succeed
  // without another LoadAd.
  inter.Initialize("inter-id");
  video.Initialize("video-id");
  ASSERT_TRUE(fake->FailLoad(AdNetwork::Admob, AdFormat::Interstitial,
                             platform::ads::AdFailure{3, "No fill."}));
  ASSERT_TRUE(fake->FailLoad(AdNetwork::Admob, AdFormat::Rewarded,
                             platform::ads::AdFailure{2, "Network error."}));
  // Ten seconds, far longer than the 2 second first retry of the AppLovin units, so a retry would
  // show up in the load count.
  Frames(60 * 10);
  EXPECT_EQ(LogLines("error"),
            (std::vector<std::string>{"interstitialAd FailedToLoadError Message is No fill.",
                                      "rewardedAd loadAdError Message is Network error."}));
  EXPECT_EQ(fake->Loads().size(), 2u) << "no retry";
  EXPECT_FALSE(inter.IsAdLoaded());
  EXPECT_FALSE(video.IsAdLoaded());
}

TEST_F(AdUnitsTest, AdmobDisabledRequestsNothing) {
  // The fixture has already built a scene with its default AdMob setting. It is torn down, and the
  // base SetUp is called directly because the one of AdUnitsTest would build that scene again.
  TearDown();
  AdsFixture::SetUp();
  BuildScene({.admobEnabled = false, .withController = false});
  AD::Admob::InterAd inter(settings, blocker);
  AD::Admob::VideoAd video(settings);
  AD::Admob::BannerAd banner(settings);
  inter.Initialize("inter-id");
  video.Initialize("video-id");
  banner.Initialize("banner-id");
  Frames(5);
  EXPECT_TRUE(fake->Loads().empty());
  EXPECT_FALSE(inter.IsAdLoaded());
  EXPECT_FALSE(video.IsAdLoaded());
}

TEST_F(AdUnitsTest, AdmobBannerAnnouncesItsFirstLoadOnceAndStaysHiddenUntilShown) {
  AD::Admob::BannerAd banner(settings);
  int announced = 0;
  // Counts the announcements and checks that the event passes the banner itself. The returned
  // handle is kept in the fixture's listening list.
  listening.push_back(banner.OnLoadedEvent().Add([&](AD::AdsInterfaces::IBanner* b) {
    EXPECT_EQ(b, &banner);
    ++announced;
  }));
  banner.Initialize("banner-id");
  ASSERT_TRUE(fake->CompleteLoad(AdNetwork::Admob, AdFormat::Banner));
  EXPECT_EQ(announced, 0) << "handed to the main thread first";
  Frames(1);
  EXPECT_EQ(announced, 1);
  EXPECT_FALSE(fake->IsBannerVisible(AdNetwork::Admob));
  banner.Show();
  EXPECT_TRUE(fake->IsBannerVisible(AdNetwork::Admob));
  // Each refresh counts as another load of the same banner, yet the counter must stay at 1 and the
  // banner visible.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(fake->RefreshBanner(AdNetwork::Admob));
    Frames(1);
  }
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(fake->IsBannerVisible(AdNetwork::Admob)) << "refreshes do not hide it";
  banner.Hide();
  EXPECT_FALSE(fake->IsBannerVisible(AdNetwork::Admob));
}

// --- The same hand-offs when the SDK raises its events on a thread of its own ------------------

class AdUnitsOnSdkThreadTest : public AdUnitsTest {
 protected:
  // Makes the fake raise its events from a thread of its own, while the rest of the fixture stays
  // the same.
  FakeAds::Delivery Delivery() const override { return FakeAds::Delivery::OwnThread; }
};

TEST_F(AdUnitsOnSdkThreadTest, ResultsReachTheCallerOnTheMainThreadInTheNextFrame) {
  AD::Admob::InterAd admob(settings, blocker);
  AD::AppLovin::AppLovinInterstitialAd applovin(settings);
  admob.Initialize("inter-id");
  applovin.LoadAd();
  Complete(AdNetwork::Admob, AdFormat::Interstitial);
  Complete(AdNetwork::Applovin, AdFormat::Interstitial);
  ASSERT_TRUE(admob.IsAdLoaded());
  ASSERT_TRUE(applovin.IsAdLoaded());

  const auto mainThread = std::this_thread::get_id();
  // Without this check the thread comparison at the end would also pass if the fake raised its
  // events on the main thread, and would prove nothing.
  ASSERT_NE(fake->EventThreadId(), mainThread);
  std::vector<std::thread::id> threads;
  ResultLog log;
  // Notes the thread of each call before passing the result on to the log, so the two lists line
  // up entry by entry.
  auto action = [&](AdsResult r) {
    threads.push_back(std::this_thread::get_id());
    log.Action()(r);
  };
  admob.ShowAd(action);
  ASSERT_TRUE(fake->Close(AdNetwork::Admob, AdFormat::Interstitial));
  EXPECT_TRUE(log.results.empty());
  Frames(1);
  applovin.ShowAd(action);
  ASSERT_TRUE(fake->Close(AdNetwork::Applovin, AdFormat::Interstitial));
  // The close was raised on the other thread, but time stays stopped until the main thread runs
  // its next frame and handles it.
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Frames(1);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(log.results, (std::vector<AdsResult>{AdsResult::Watched, AdsResult::Watched}));
  EXPECT_EQ(threads, (std::vector<std::thread::id>{mainThread, mainThread}));
}

}  // namespace
