#include "app/ads/ad_mediation_base_class.h"

#include "platform/async/scheduler.h"

namespace AD {

AdMediationBaseClass::AdMediationBaseClass(Settings::AdSettings* adSettings)
    : _adSettings(adSettings) {}

platform::Task<void> AdMediationBaseClass::WaitForCoolDown(int millieseconds) {
  _isCoolDownEnd = false;
  auto link = _handOff.GetLink();
  // RealDelay always suspends; a wait that is already over must not cost a frame.
  if (millieseconds > 0) co_await platform::RealDelay(millieseconds);
  if (!link.OwnerAlive()) co_return;
  _isCoolDownEnd = true;
}

}  // namespace AD
