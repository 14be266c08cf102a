#pragma once
// Shows a retry button after a load that failed and hides it when the next load starts; the
// button itself is wired to the load in the scene. Sits next to the loader's page, since the
// button it switches is off most of the time.
#include "app/addon_load/addon_load_result.h"
#include "platform/core/component.h"
#include "platform/core/scoped_connection.h"

namespace AddonLoad {
class AddonLoader;
}

namespace UI::UIStates::OpenAddonPageScripts {

class LoadRetryButton : public platform::Component {
 public:
  // Scene fields.
  AddonLoad::AddonLoader* addonLoader = nullptr;
  platform::ScreenObject* retryButton = nullptr;

  void Describe(platform::Describer& d) override;
  void Awake() override;

 private:
  void OnLoadEnd(AddonLoad::AddonLoadResult result);

  // On the loader, which may outlive this button.
  platform::ScopedConnection _start, _end;
};

}  // namespace UI::UIStates::OpenAddonPageScripts
