// The in-process fake: nothing happens by itself; each step raises its SDK event on the
// calling thread or on the fake's own, and what the app hands to the main thread waits for the
// next frame.
#include "tests/fixtures/fake_ads.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/admob/interstitial_ad.h"
#include "platform/ads/admob/main_thread_executor.h"
#include "platform/ads/admob/rewarded_ad.h"
#include "platform/ads/applovin/sdk.h"
#include "platform/async/main_thread.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"

namespace platform::ads {
namespace {

using admob::AdRequest;
namespace al = applovin;

// Runs the in-process fake through loads, shows, rewards, closes and failures, and checks after
// each step what the listeners heard. The three tests run twice, once with events raised on the
// calling thread and once on the fake's own. The tests read plain local variables straight after a
// step with no wait, so a step must return only once its listeners have run. Work handed to the
// main thread is different: it sits in the runtime's queue until MainThread::Drain runs it.
class FakeAdsTest : public ::testing::TestWithParam<FakeAds::Delivery> {
 protected:
  // The runtime is built from this clock, so the clock is declared first and destroyed after it.
  ManualClock clock{60};
  Runtime runtime{clock};  // the main-thread queue is the running runtime's
  std::vector<platform::ScopedConnection> listening;
};

TEST_P(FakeAdsTest, EventsComeOnTheFakesThreadAndHandOffsWaitForTheFrame) {
  FakeAds fake(GetParam());
  std::thread::id loadedOn;
  bool onMain = false;
  std::shared_ptr<admob::InterstitialAd> ad;
  admob::InterstitialAd::Load("i", AdRequest(), [&](auto a, auto) {
    loadedOn = std::this_thread::get_id();
    // The ad is captured by copy because the callback's own parameter is gone by the time the
    // queue is drained.
    admob::MainThreadExecutor::ExecuteInUpdate([&, a] {
      ad = a;
      onMain = true;
    });
  });
  EXPECT_EQ(fake.PendingLoadCount(AdNetwork::Admob, AdFormat::Interstitial), 1u);
  // A step aimed at a format with no pending load returns false and leaves the interstitial load
  // pending.
  EXPECT_FALSE(fake.CompleteLoad(AdNetwork::Admob, AdFormat::Rewarded)) << "none of that format";
  ASSERT_TRUE(fake.CompleteLoad(AdNetwork::Admob, AdFormat::Interstitial));
  EXPECT_EQ(loadedOn, fake.EventThreadId());
  if (GetParam() == FakeAds::Delivery::OwnThread)
    EXPECT_NE(loadedOn, std::this_thread::get_id());
  else
    EXPECT_EQ(loadedOn, std::this_thread::get_id());
  EXPECT_FALSE(onMain) << "the hand-off waits for the main-thread step";
  MainThread::Drain();
  EXPECT_TRUE(onMain);
  ASSERT_TRUE(ad);
  EXPECT_EQ(fake.PendingLoadCount(AdNetwork::Admob, AdFormat::Interstitial), 0u);
}

TEST_P(FakeAdsTest, ARewardedAdGrantsOnlyWhenTheTestSaysSoAndOnce) {
  FakeAds fake(GetParam());
  std::shared_ptr<admob::RewardedAd> ad;
  admob::RewardedAd::Load("r", AdRequest(), [&](auto a, auto) { ad = a; });
  fake.CompleteLoad(AdNetwork::Admob, AdFormat::Rewarded);
  int rewards = 0, closes = 0;
  listening.push_back(ad->OnAdFullScreenContentClosed.Add([&] { ++closes; }));
  ad->Show([&](const admob::Reward&) { ++rewards; });
  EXPECT_TRUE(fake.IsShowing(AdNetwork::Admob, AdFormat::Rewarded));
  EXPECT_TRUE(fake.Reward(AdNetwork::Admob, AdFormat::Rewarded));
  // The call before used up the grant, so this one returns false and rewards stays at 1.
  EXPECT_FALSE(fake.Reward(AdNetwork::Admob, AdFormat::Rewarded));
  EXPECT_TRUE(fake.Close(AdNetwork::Admob, AdFormat::Rewarded));
  EXPECT_FALSE(fake.Reward(AdNetwork::Admob, AdFormat::Rewarded)) << "closed";
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 1);
}

TEST_P(FakeAdsTest, FailuresCarryEachNetworksOwnTerms) {
  FakeAds fake(GetParam());
  std::string admobMessage;
  admob::InterstitialAd::Load("i", AdRequest(), [&](auto, std::optional<admob::AdError> e) {
    if (e) admobMessage = e->GetMessage();
  });
  fake.FailLoad(AdNetwork::Admob, AdFormat::Interstitial, AdFailure{2, "Network error."});
  EXPECT_EQ(admobMessage, "Network error.");

  std::vector<std::string> codes;
  listening.push_back(al::Sdk::Interstitial().OnAdLoadFailedEvent.Add(
      [&](const std::string&, const al::ErrorInfo& e) {
        codes.push_back(al::ErrorCodeName(e.Code));
      }));
  listening.push_back(al::Sdk::Interstitial().OnAdDisplayFailedEvent.Add(
      [&](const std::string&, const al::ErrorInfo& e, const al::AdInfo&) {
        codes.push_back(al::ErrorCodeName(e.Code));
      }));
  al::Sdk::Interstitial().Load("unit");
  // No failure is passed here, and the listener hears NoFill. The failed unit can then load again,
  // which the display failure below needs: it takes a loaded ad that is being shown.
  fake.FailLoad(AdNetwork::Applovin, AdFormat::Interstitial);
  al::Sdk::Interstitial().Load("unit");
  fake.CompleteLoad(AdNetwork::Applovin, AdFormat::Interstitial);
  al::Sdk::Interstitial().Show("unit");
  fake.FailDisplay(AdNetwork::Applovin, AdFormat::Interstitial);
  EXPECT_EQ(codes, (std::vector<std::string>{"NoFill", "DisplayFailed"}));
}

INSTANTIATE_TEST_SUITE_P(Delivery, FakeAdsTest,
                         ::testing::Values(FakeAds::Delivery::CallingThread,
                                           FakeAds::Delivery::OwnThread),
                         [](const auto& info) {
                           // GoogleTest puts this text into the test's name, so it must be unique
                           // per value and hold only letters, digits or underscores.
                           return info.param == FakeAds::Delivery::OwnThread ? "OwnThread"
                                                                             : "CallingThread";
                         });

}  // namespace
}  // namespace platform::ads
