/*
 * Builds the failure that the test network reports for each situation, in the terms of the network
 * asked for. The public functions supply a code and a message for both networks, and Pick chooses
 * the pair.
 */
#include "platform/ads/ad_failure.h"

#include "platform/ads/admob/ad_error.h"
#include "platform/ads/applovin/error_info.h"

namespace platform::ads {

namespace {
// AdMob's code and message are used as they are, while AppLovin's go through ErrorInfo; any
// network other than AdMob is treated as AppLovin.
AdFailure Pick(AdNetwork network, int admobCode, const char* admobMessage,
               applovin::ErrorCode applovinCode, const char* applovinMessage) {
  if (network == AdNetwork::Admob) return {admobCode, admobMessage};
  return applovin::ErrorInfo::Failure(applovinCode, applovinMessage);
}
}  // namespace

AdFailure NoFillFailure(AdNetwork network) {
  return Pick(network, admob::AdError::kNoFill,
              "No fill: the test network has no ad for this request.", applovin::ErrorCode::NoFill,
              "No fill");
}

AdFailure NotReadyFailure(AdNetwork network) {
  return Pick(network, admob::AdError::kAdNotReady, "The ad is not ready to be shown.",
              applovin::ErrorCode::AdNotReady, "The ad is not ready to be shown");
}

// For AdMob this has the same code as DisplayFailure, so only the message tells them apart.
AdFailure AlreadyShowingFailure(AdNetwork network) {
  return Pick(network, admob::AdError::kInternalError, "Another full-screen ad is showing.",
              applovin::ErrorCode::AdAlreadyShowing, "Another full-screen ad is showing");
}

AdFailure DisplayFailure(AdNetwork network) {
  return Pick(network, admob::AdError::kInternalError, "The test network failed to show the ad.",
              applovin::ErrorCode::DisplayFailed, "The test network failed to show the ad");
}

}  // namespace platform::ads
