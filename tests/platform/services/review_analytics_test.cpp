// The desktop stand-ins of the store's review and the analytics services.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/errors.h"
#include "platform/device/device.h"
#include "platform/services/analytics_service.h"
#include "platform/services/review_service.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using platform::ReviewService;

class DeviceServicesTest : public tessary_test::AppFixture {
 protected:
  // Starts from the current settings and changes three of them, so the others keep what they had.
  // The change is in force for calls made after it.
  void Use(const std::string& review, double latency, const std::string& analytics) {
    auto settings = platform::Device::GetSettings();
    settings.review = review;
    settings.reviewLatency = latency;
    settings.analytics = analytics;
    platform::Device::Configure(settings);
  }
};

TEST_F(DeviceServicesTest, ReviewOperationsFollowTheSettingAndTakeTheirLatency) {
  struct Case {
    const char* review;
    bool requestOk;
    bool launchOk;
  };
  // Launching depends on the request, so "fail-request" means that neither succeeds, while
  // "fail-launch" lets the request through and fails only the second step.
  for (const Case& c : {Case{"ok", true, true}, Case{"fail-request", false, false},
                        Case{"fail-launch", true, false}}) {
    SCOPED_TRACE(c.review);
    // The event count below is per case, so events from the previous one must go first.
    events.clear();
    Use(c.review, 0.05, "available");
    auto request = ReviewService::RequestReviewFlow();
    // No frame has run since the call, so the 0.05 latency cannot have passed. An unfinished
    // operation also counts as not successful.
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->IsSuccessful());
    // Fatal if it never finishes, because the result says nothing before that.
    ASSERT_TRUE(FramesUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->IsSuccessful(), c.requestOk);
    if (!c.requestOk) {
      // A failed request cannot be launched. The call throws and leaves no event of its own, hence
      // the single event expected below.
      EXPECT_THROW(ReviewService::LaunchReviewFlow(*request), platform::InvalidOperationError);
    } else {
      auto launch = ReviewService::LaunchReviewFlow(*request);
      EXPECT_FALSE(launch->IsDone());
      ASSERT_TRUE(FramesUntil([&] { return launch->IsDone(); }));
      EXPECT_EQ(launch->IsSuccessful(), c.launchOk);
    }
    auto review = Events("review");
    // Two events when the launch was reached, even if it failed, and one when the request already
    // failed.
    ASSERT_EQ(review.size(), c.requestOk ? 2u : 1u);
    EXPECT_EQ(review[0]["what"], "request");
    EXPECT_EQ(review[0]["success"], c.requestOk);
    if (c.requestOk) {
      EXPECT_EQ(review[1]["what"], "launch");
      EXPECT_EQ(review[1]["success"], c.launchOk);
    }
  }
}

TEST_F(DeviceServicesTest, TheAnalyticsCheckAnswersOnTheMainThreadInALaterFrame) {
  struct Case {
    const char* setting;
    const char* name;
    bool available;
  };
  for (const Case& c : {Case{"available", "Available", true},
                        Case{"UnavailableMissing", "UnavailableMissing", false}}) {
    SCOPED_TRACE(c.setting);
    Use("ok", 0, c.setting);
    // The continuation writes to this local by reference, so the loop must wait for the answer
    // before the variable goes out of scope.
    std::optional<platform::AnalyticsService::Status> answer;
    platform::AnalyticsService::CheckDependencies([&](const auto& status) { answer = status; });
    EXPECT_FALSE(answer) << "the continuation runs from the main queue, not inside the call";
    ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); }));
    // The setting "available" is answered as "Available", while the other value comes back
    // unchanged as the status name.
    EXPECT_EQ(answer->name, c.name);
    EXPECT_EQ(answer->Available(), c.available);
  }
  platform::AnalyticsService::SetCollectionEnabled(true);
  auto analytics = Events("analytics");
  // The events are not cleared between the cases here: two checks and the switch of the collection
  // make three, in the order of the calls.
  ASSERT_EQ(analytics.size(), 3u);
  EXPECT_EQ(analytics[0]["status"], "Available");
  EXPECT_EQ(analytics[1]["status"], "UnavailableMissing");
  EXPECT_EQ(analytics[2]["what"], "collection");
  EXPECT_EQ(analytics[2]["enabled"], true);
}

}  // namespace
