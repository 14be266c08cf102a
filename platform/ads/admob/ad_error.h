#pragma once
// Why an AdMob load or show failed: a code and the message text that the app logs.
#include <string>

#include "platform/ads/ad_failure.h"

namespace platform::ads::admob {

class AdError {
 public:
  AdError() = default;
  AdError(int code, std::string message) : _code(code), _message(std::move(message)) {}
  explicit AdError(const AdFailure& failure) : AdError(failure.code, failure.message) {}

  int GetCode() const { return _code; }
  const std::string& GetMessage() const { return _message; }

  // Codes of the simulated network.
  static constexpr int kInternalError = 0;
  static constexpr int kInvalidRequest = 1;
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFill = 3;
  static constexpr int kAdNotReady = 4;

 private:
  int _code = 0;
  std::string _message;
};

}  // namespace platform::ads::admob
