#pragma once
// What the three AppLovin full-screen units (interstitial, rewarded, app-open) share: one ad
// unit id of one format, the SDK's events handed to the main thread, one result per show
// request, a new load after every show attempt, and failed loads retried with a backoff of
// 2^min(6, attempt) seconds of real time, without end. Each unit configures how it differs.
#include <array>
#include <memory>
#include <string>

#include "app/ads/ads_result.h"
#include "platform/ads/applovin/error_info.h"
#include "platform/ads/applovin/full_screen_ads.h"
#include "platform/async/hand_off.h"
#include "platform/async/task.h"
#include "platform/core/scoped_connection.h"

namespace AD::AppLovin {

class FullScreenUnit {
 public:
  struct Behaviour {
    platform::ads::applovin::FullScreenAds* ads;  // the SDK's side of the format
    bool stopsTime;                // time scale 0 from the show request to its result
    AdsResult resultWhenNotReady;  // what a show request without a ready ad reports
    const char* loadFailedLog;     // followed by the error code's name; null: no line
    const char* displayFailedLog;  // followed by the error code's name
    const char* hiddenLog;         // null: no line
  };

  // The longest backoff is 2^kMaxBackoffExponent seconds.
  static constexpr int kMaxBackoffExponent = 6;
  // Milliseconds to wait after the `retryAttempt`-th consecutive failure.
  static int BackoffMilliseconds(int retryAttempt);

  // Subscribes to the format's events: loaded, load failed, display failed, hidden.
  FullScreenUnit(std::string adUnitId, Behaviour behaviour);
  FullScreenUnit(const FullScreenUnit&) = delete;
  FullScreenUnit& operator=(const FullScreenUnit&) = delete;

  void ShowAd(AdsResultAction resultAction);
  // False while the id is unset.
  bool IsAdLoaded() const;
  // Asks the SDK for an ad; nothing while the id is unset.
  void LoadAd();

  const std::string& AdUnitId() const { return _adUnitId; }
  // Consecutive failed loads since the last successful one.
  int RetryAttempt() const { return _retryAttempt; }

 private:
  void OnLoaded();
  void OnLoadFailed(const platform::ads::applovin::ErrorInfo& error);
  void OnDisplayFailed(const platform::ads::applovin::ErrorInfo& error);
  void OnHidden();
  void OnAdResult(AdsResult result);
  platform::Task<void> ReloadAfter(int milliseconds);

  const std::string _adUnitId;
  const Behaviour _behaviour;
  int _retryAttempt = 0;
  AdsResultAction _resultAction;
  platform::HandOff _handOff;
  // On the SDK's format, which outlives the unit; declared last so they go first.
  std::array<platform::ScopedConnection, 4> _listeners;
};

}  // namespace AD::AppLovin
