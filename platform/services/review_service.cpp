/*
 * Simulates both review steps with operations whose outcome is fixed and logged at the start, then
 * revealed once the clock reaches a deadline.
 */
#include "platform/services/review_service.h"

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/device/device.h"
#include "platform/time/time.h"

namespace platform {

namespace {

std::shared_ptr<ReviewService::Operation> Start(const std::string& what, bool success) {
  EventLog::Instance().Write("review", {{"what", what}, {"success", success}});
  // Unscaled time 10 with a latency of 2 gives an operation that is done from 12 on.
  return std::make_shared<ReviewService::Operation>(
      what, success, Time::UnscaledTime() + Device::GetSettings().reviewLatency);
}

}  // namespace

ReviewService::Operation::Operation(std::string what, bool success, double doneAt)
    : _what(std::move(what)), _success(success), _doneAt(doneAt) {}

bool ReviewService::Operation::IsDone() const {
  return Time::UnscaledTime() >= _doneAt;
}

std::shared_ptr<ReviewService::Operation> ReviewService::RequestReviewFlow() {
  // "fail-launch" still succeeds here, so that failure shows only in the second step.
  return Start("request", Device::GetSettings().review != "fail-request");
}

std::shared_ptr<ReviewService::Operation> ReviewService::LaunchReviewFlow(
    const Operation& request) {
  // IsSuccessful is also false while the request is pending, so launching too early throws; the
  // Result test rejects a launch operation passed back in.
  if (request.Result() != "request" || !request.IsSuccessful())
    throw InvalidOperationError("a review flow launches only from a successful request");
  return Start("launch", Device::GetSettings().review != "fail-launch");
}

}  // namespace platform
