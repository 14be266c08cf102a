/*
 * Turns AppLovin error codes into the names used in logs.
 */
#include "platform/ads/applovin/error_info.h"

namespace platform::ads::applovin {

const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Unknown:
      return "Unknown";
    case ErrorCode::NoFill:
      return "NoFill";
    case ErrorCode::NetworkError:
      return "NetworkError";
    case ErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case ErrorCode::NoNetwork:
      return "NoNetwork";
    case ErrorCode::AdNotReady:
      return "AdNotReady";
    case ErrorCode::AdAlreadyShowing:
      return "AdAlreadyShowing";
    case ErrorCode::DisplayFailed:
      return "DisplayFailed";
    case ErrorCode::InvalidConfiguration:
      return "InvalidConfiguration";
  }
  // Reached for a number outside the enum, which ErrorInfo::From can produce because it casts
  // without checking: a failure code of 42 gives "Unknown".
  return "Unknown";
}

}  // namespace platform::ads::applovin
