#pragma once
// Shows a retry button after a load that failed and hides it when the next load starts; the
// button itself is wired to the load in the scene. Sits next to the loader's page, since the
// button it switches is off most of the time.
#include <memory>

#include "app/ui/states/open_addon_page/loader_subscription.h"
#include "platform/core/component.h"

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

  std::unique_ptr<LoaderSubscription> _subscription;
};

}  // namespace UI::UIStates::OpenAddonPageScripts
