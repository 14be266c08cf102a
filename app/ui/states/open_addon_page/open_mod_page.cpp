/*
 * Connects one loader to the page's buttons and its two drawers. Initialize subscribes to the
 * loader's start and end events and then builds the drawers on that same loader. A start takes
 * both ways of opening away, and a successful end gives them back. Hiding the page passes a stop
 * request to the loader before the base class does its part.
 */
#include "app/ui/states/open_addon_page/open_mod_page.h"

#include "app/addon_load/addon_loader.h"
#include "platform/core/errors.h"
#include "platform/core/screen_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace UI::UIStates::OpenAddonPageScripts {

void OpenModPage::Describe(platform::Describer& d) {
  UISimplePage::Describe(d);
  d.Field("addonLoader", addonLoader);
  d.Field("openAddonButton", openAddonButton);
  d.Field("loadingBar", loadingBar);
  d.Field("loadingBarPercents", loadingBarPercents);
  d.Field("openModButton", openModButton);
}

// Turns a missing scene reference into an error that names the page's path, instead of a null
// dereference in Initialize or CurrentPageHide.
AddonLoad::AddonLoader& OpenModPage::Loader() const {
  if (!addonLoader)
    throw platform::InvalidOperationError("OpenModPage on " + Object()->Path() +
                                          ": the field addonLoader is not set");
  return *addonLoader;
}

void OpenModPage::Initialize() {
  UISimplePage::Initialize();
  auto& loader = Loader();
  // The page, then the bar, then the label; the loader's own message comes after them all.
  _start = loader.OnModLoadStart.Add([this] { OnModLoadStart(); });
  _end = loader.OnModLoadEnd.Add([this](AddonLoad::AddonLoadResult r) { OnModLoadEnd(r); });
  _addonLoaderLoadingBar = std::make_unique<AddonLoaderLoadingBar>(loadingBar, loader);
  _addonLoaderLoadingText = std::make_unique<AddonLoaderLoadingText>(loadingBarPercents, loader);
}

void OpenModPage::OnModLoadStart() {
  if (openModButton) openModButton->SetActive(false);
  if (openAddonButton) openAddonButton->SetInteractable(false);
}

void OpenModPage::OnModLoadEnd(AddonLoad::AddonLoadResult addonLoadResult) {
  // Any other result leaves the buttons as OnModLoadStart set them, so opening stays blocked until
  // a later load succeeds.
  if (addonLoadResult != AddonLoad::AddonLoadResult::Success) return;
  if (openModButton) openModButton->SetActive(true);
  if (openAddonButton) openAddonButton->SetInteractable(true);
}

void OpenModPage::CurrentPageHide(UIBasePage* pageToShow) {
  // Also when no load runs: the loader decides what the request means then.
  Loader().StopLoadingAddon();
  UISimplePage::CurrentPageHide(pageToShow);
}

}  // namespace UI::UIStates::OpenAddonPageScripts
