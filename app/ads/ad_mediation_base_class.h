#pragma once
// Base of the full-screen mediations and of the app-open unit: the cooldown flag and its timer.
#include <memory>

#include "app/ads/ads_result.h"
#include "platform/async/hand_off.h"
#include "platform/async/task.h"

namespace AD {

namespace Settings {
class AdSettings;
}

class AdMediationBaseClass {
 public:
  explicit AdMediationBaseClass(Settings::AdSettings* adSettings);
  virtual ~AdMediationBaseClass() = default;
  AdMediationBaseClass(const AdMediationBaseClass&) = delete;
  AdMediationBaseClass& operator=(const AdMediationBaseClass&) = delete;

  virtual void ShowAd(AdsResultAction resultAction) = 0;
  virtual bool IsAdLoaded() = 0;
  virtual void LoadAd() = 0;

  // True when no cooldown is running.
  bool IsCoolDownEnd() const { return _isCoolDownEnd; }

 protected:
  // Clears the flag, waits `millieseconds` of real time (resuming on the main thread) and sets
  // it again. A wait of 0 (or less) completes within the call. Overlapping waits are neither
  // cancelled nor merged: the first to end sets the flag.
  platform::Task<void> WaitForCoolDown(int millieseconds);

  Settings::AdSettings* const _adSettings;
  bool _isCoolDownEnd = true;

 private:
  // A wait that outlives its object must not touch it.
  platform::HandOff _handOff;
};

}  // namespace AD
