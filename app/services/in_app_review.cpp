#include "app/services/in_app_review.h"

#include "platform/async/scheduler.h"
#include "platform/async/task.h"
#include "platform/device/device.h"
#include "platform/services/review_service.h"
#include "platform/storage/key_value_store.h"

namespace {

// Takes the store page by value, not the component: the flow outlives a component destroyed
// while it waits.
platform::Task<> RateInApp(std::string storePage) {
  auto request = platform::ReviewService::RequestReviewFlow();
  while (!request->IsDone()) co_await platform::NextFrame();
  if (!request->IsSuccessful()) {
    platform::Device::OpenUrl(storePage);
    co_return;
  }
  auto launch = platform::ReviewService::LaunchReviewFlow(*request);
  while (!launch->IsDone()) co_await platform::NextFrame();
  if (!launch->IsSuccessful()) platform::Device::OpenUrl(storePage);
}

}  // namespace

void InAppReview::Describe(platform::Describer& d) {
  d.Method("RateUs", &InAppReview::RateUs);
}

void InAppReview::Awake() {
  _appBundleUrl =
      platform::Device::StoreWebHost() + "/store/apps/details?id=" + platform::Device::PackageId();
}

void InAppReview::RateUs() {
  auto& store = platform::KeyValueStore::Instance();
  if (store.HasKey(UserRatedUsKey)) {
    platform::Device::OpenUrl(_appBundleUrl);  // RateByLink
    return;
  }
  // Written before the flow starts, whatever its outcome.
  store.SetInt(UserRatedUsKey, 1);
  RateInApp(_appBundleUrl).Detach();
}
