/*
 * Switches a retry object on or off from a loader's start and end events. Awake subscribes only
 * when both scene fields are set, and the connections it stores end with this component.
 */
#include "app/ui/states/open_addon_page/load_retry_button.h"

#include "app/addon_load/addon_loader.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"

namespace UI::UIStates::OpenAddonPageScripts {

void LoadRetryButton::Describe(platform::Describer& d) {
  d.Field("addonLoader", addonLoader);
  d.Field("retryButton", retryButton);
}

void LoadRetryButton::Awake() {
  // The handlers use retryButton unchecked, so nothing may be subscribed without it.
  if (!addonLoader || !retryButton) {
    platform::Log::Error("LoadRetryButton on " + Object()->Path() +
                         ": addonLoader and retryButton must both be set");
    return;
  }
  _start = addonLoader->OnModLoadStart.Add([this] { retryButton->SetActive(false); });
  _end = addonLoader->OnModLoadEnd.Add([this](AddonLoad::AddonLoadResult r) { OnLoadEnd(r); });
}

// Sets the state on every end, so a Success or an Abort also switches the button off.
void LoadRetryButton::OnLoadEnd(AddonLoad::AddonLoadResult result) {
  // Leaving the page aborts the load: nothing to retry then.
  bool failed =
      result != AddonLoad::AddonLoadResult::Success && result != AddonLoad::AddonLoadResult::Abort;
  retryButton->SetActive(failed);
}

}  // namespace UI::UIStates::OpenAddonPageScripts
