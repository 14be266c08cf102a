#pragma once
// Why an AppLovin load or show failed: an error code, whose name the app logs, and a message.
#include <string>

#include "platform/ads/ad_failure.h"

namespace platform::ads::applovin {

enum class ErrorCode {
  Unknown = 0,
  NoFill = 1,
  NetworkError = 2,
  NetworkTimeout = 3,
  NoNetwork = 4,
  AdNotReady = 5,
  AdAlreadyShowing = 6,
  DisplayFailed = 7,
  InvalidConfiguration = 8,
};

// "NoFill", "DisplayFailed", ...; "Unknown" for a value outside the list.
const char* ErrorCodeName(ErrorCode code);

struct ErrorInfo {
  ErrorCode Code = ErrorCode::Unknown;
  std::string Message;

  static ErrorInfo From(const AdFailure& failure) {
    return {static_cast<ErrorCode>(failure.code), failure.message};
  }
  static AdFailure Failure(ErrorCode code, std::string message) {
    return {static_cast<int>(code), std::move(message)};
  }
};

}  // namespace platform::ads::applovin
