/*
 * Routes a show request through the cooldown gate, then to the first unit that has an ad, and
 * brings the result back through a wrapper around the caller's callback. SetUnits must come before
 * any other call, since both unit pointers start null and are used without a check.
 */
#include "app/ads/full_screen_mediation.h"

#include <utility>

#include "app/ads/cool_down.h"

namespace AD {

FullScreenMediation::FullScreenMediation(Settings::AdSettings* adSettings)
    : AdMediationBaseClass(adSettings) {}

void FullScreenMediation::SetUnits(AdsInterfaces::IAds* admob, AdsInterfaces::IAds* appLovin) {
  _admob = admob;
  _appLovin = appLovin;
}

AdsInterfaces::IAds* FullScreenMediation::LoadedAd() {
  if (_admob->IsAdLoaded()) return _admob;
  if (_appLovin->IsAdLoaded()) return _appLovin;
  return nullptr;
}

bool FullScreenMediation::IsAdLoaded() {
  return LoadedAd() != nullptr;
}

void FullScreenMediation::LoadAd() {
  _admob->LoadAd();
  _appLovin->LoadAd();
}

void FullScreenMediation::ShowAd(AdsResultAction resultAction) {
  if (!_isCoolDownEnd) {
    if (resultAction) resultAction(AdsResult::NotReady);
    return;
  }
  if (auto* unit = LoadedAd()) {
    // The cooldown follows whatever the unit reports, also without a callback; a unit that
    // reports nothing starts none.
    unit->ShowAd([this, resultAction = std::move(resultAction)](AdsResult result) {
      // The caller hears the result before the wait starts; a setting of 5 seconds gives a wait of
      // 5000 ms.
      if (resultAction) resultAction(result);
      WaitForCoolDown(CoolDownMilliseconds(CoolDownSeconds())).Detach();
    });
    return;
  }
  // This request is answered and not retried; the load serves a later one.
  if (resultAction) resultAction(AdsResult::NotReady);
  LoadAd();
}

}  // namespace AD
