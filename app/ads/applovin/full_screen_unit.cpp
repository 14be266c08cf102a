#include "app/ads/applovin/full_screen_unit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/async/main_thread.h"
#include "platform/async/scheduler.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace AD::AppLovin {

using platform::ads::applovin::AdInfo;
using platform::ads::applovin::ErrorCodeName;
using platform::ads::applovin::ErrorInfo;

namespace {
// Runs `fn` on the main thread unless the unit has gone by then.
template <class F>
void HandOver(const std::weak_ptr<char>& alive, F fn) {
  platform::MainThread::Post([alive, fn = std::move(fn)]() mutable {
    if (!alive.expired()) fn();
  });
}
}  // namespace

int FullScreenUnit::BackoffMilliseconds(int retryAttempt) {
  return static_cast<int>(std::pow(2.0, std::min(kMaxBackoffExponent, retryAttempt)) * 1000.0);
}

FullScreenUnit::FullScreenUnit(std::string adUnitId, Behaviour behaviour)
    : _adUnitId(std::move(adUnitId)), _behaviour(behaviour) {
  auto& ads = *_behaviour.ads;
  std::weak_ptr<char> alive = _lifetime;
  // The handlers act on every event of the format, whatever its ad unit id.
  _handles[0] = ads.OnAdLoadedEvent.Add([this, alive](const std::string&, const AdInfo&) {
    HandOver(alive, [this] { OnLoaded(); });
  });
  _handles[1] = ads.OnAdLoadFailedEvent.Add([this, alive](const std::string&, const ErrorInfo& e) {
    HandOver(alive, [this, e] { OnLoadFailed(e); });
  });
  _handles[2] = ads.OnAdDisplayFailedEvent.Add(
      [this, alive](const std::string&, const ErrorInfo& e, const AdInfo&) {
        HandOver(alive, [this, e] { OnDisplayFailed(e); });
      });
  _handles[3] = ads.OnAdHiddenEvent.Add([this, alive](const std::string&, const AdInfo&) {
    HandOver(alive, [this] { OnHidden(); });
  });
}

FullScreenUnit::~FullScreenUnit() {
  auto& ads = *_behaviour.ads;
  ads.OnAdLoadedEvent.Remove(_handles[0]);
  ads.OnAdLoadFailedEvent.Remove(_handles[1]);
  ads.OnAdDisplayFailedEvent.Remove(_handles[2]);
  ads.OnAdHiddenEvent.Remove(_handles[3]);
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
  if (_behaviour.stopsTime) platform::Time::SetTimeScale(0);
  if (IsAdLoaded()) {
    _behaviour.ads->Show(_adUnitId);
    return;
  }
  OnAdResult(_behaviour.resultWhenNotReady);
}

void FullScreenUnit::OnAdResult(AdsResult result) {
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
  ++_retryAttempt;
  // Each failure waits on its own; a later success or load does not cancel it.
  ReloadAfter(BackoffMilliseconds(_retryAttempt)).Detach();
}

platform::Task<void> FullScreenUnit::ReloadAfter(int milliseconds) {
  std::weak_ptr<char> alive = _lifetime;
  co_await platform::RealDelay(milliseconds);
  if (!alive.expired()) LoadAd();
}

void FullScreenUnit::OnDisplayFailed(const ErrorInfo& error) {
  platform::Log::Error(_behaviour.displayFailedLog + std::string(ErrorCodeName(error.Code)));
  OnAdResult(AdsResult::Error);
}

void FullScreenUnit::OnHidden() {
  if (_behaviour.hiddenLog) platform::Log::Info(_behaviour.hiddenLog);
  OnAdResult(AdsResult::Watched);
}

}  // namespace AD::AppLovin
