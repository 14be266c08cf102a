/*
 * Runs the cycle of load, show, result and reload for one full-screen ad unit. ShowAd stores the
 * callback and shows a ready ad; the hidden or display-failed event then leads to OnAdResult,
 * which reports and requests the next ad. Failed loads return to LoadAd through ReloadAfter, with
 * a delay that grows until a success resets the counter.
 */
#include "app/ads/applovin/full_screen_unit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/async/scheduler.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace AD::AppLovin {

using platform::ads::applovin::AdInfo;
using platform::ads::applovin::ErrorCodeName;
using platform::ads::applovin::ErrorInfo;

int FullScreenUnit::BackoffMilliseconds(int retryAttempt) {
  // Attempt 1 waits 2000 ms and attempt 3 waits 8000; from attempt 6 on it stays at 64000, which
  // also keeps the value within int.
  return static_cast<int>(std::pow(2.0, std::min(kMaxBackoffExponent, retryAttempt)) * 1000.0);
}

FullScreenUnit::FullScreenUnit(std::string adUnitId, Behaviour behaviour)
    : _adUnitId(std::move(adUnitId)), _behaviour(behaviour) {
  auto& ads = *_behaviour.ads;
  auto link = _handOff.GetLink();
  // Raised on the SDK's thread. The handlers act on every event of the format, whatever its ad
  // unit id.
  _listeners[0] = ads.OnAdLoadedEvent.Add(
      [this, link](const std::string&, const AdInfo&) { link.Post([this] { OnLoaded(); }); });
  _listeners[1] = ads.OnAdLoadFailedEvent.Add([this, link](const std::string&, const ErrorInfo& e) {
    link.Post([this, e] { OnLoadFailed(e); });
  });
  _listeners[2] = ads.OnAdDisplayFailedEvent.Add(
      [this, link](const std::string&, const ErrorInfo& e, const AdInfo&) {
        link.Post([this, e] { OnDisplayFailed(e); });
      });
  _listeners[3] = ads.OnAdHiddenEvent.Add(
      [this, link](const std::string&, const AdInfo&) { link.Post([this] { OnHidden(); }); });
}

bool FullScreenUnit::IsAdLoaded() const {
  return !_adUnitId.empty() && _behaviour.ads->IsReady(_adUnitId);
}

void FullScreenUnit::LoadAd() {
  if (_adUnitId.empty()) return;
  _behaviour.ads->Load(_adUnitId);
}

void FullScreenUnit::ShowAd(AdsResultAction resultAction) {
  _resultAction = std::move(resultAction);
  // Stopped before the readiness check, so both outcomes can rely on OnAdResult to start time
  // again.
  if (_behaviour.stopsTime) platform::Time::SetTimeScale(0);
  if (IsAdLoaded()) {
    _behaviour.ads->Show(_adUnitId);
    return;
  }
  // No ad went up, so no event would bring a result; it is reported within this call.
  OnAdResult(_behaviour.resultWhenNotReady);
}

void FullScreenUnit::OnAdResult(AdsResult result) {
  // Time runs again before the callback, which therefore starts at scale 1.
  if (_behaviour.stopsTime) platform::Time::SetTimeScale(1);
  // Taken out first, so a show requested from inside the callback keeps its own callback.
  auto action = std::exchange(_resultAction, nullptr);
  if (action) action(result);
  LoadAd();
}

void FullScreenUnit::OnLoaded() {
  _retryAttempt = 0;
}

void FullScreenUnit::OnLoadFailed(const ErrorInfo& error) {
  if (_behaviour.loadFailedLog)
    platform::Log::Error(_behaviour.loadFailedLog + std::string(ErrorCodeName(error.Code)));
  // Raised before the delay is computed, so the first failure waits 2 seconds, not 1.
  ++_retryAttempt;
  // Each failure waits on its own; a later success or load does not cancel it.
  ReloadAfter(BackoffMilliseconds(_retryAttempt)).Detach();
}

platform::Task<void> FullScreenUnit::ReloadAfter(int milliseconds) {
  // Taken before the wait, because the unit may be gone afterwards and no member may be touched
  // until the link has been asked.
  auto link = _handOff.GetLink();
  co_await platform::RealDelay(milliseconds);
  if (link.OwnerAlive()) LoadAd();
}

void FullScreenUnit::OnDisplayFailed(const ErrorInfo& error) {
  // Unlike the other two log texts this one is used without a null check, so each Behaviour must
  // supply it.
  platform::Log::Error(_behaviour.displayFailedLog + std::string(ErrorCodeName(error.Code)));
  OnAdResult(AdsResult::Error);
}

void FullScreenUnit::OnHidden() {
  if (_behaviour.hiddenLog) platform::Log::Info(_behaviour.hiddenLog);
  OnAdResult(AdsResult::Watched);
}

}  // namespace AD::AppLovin
