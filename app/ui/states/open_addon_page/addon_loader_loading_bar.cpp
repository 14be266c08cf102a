/*
 * Ties an image's fill to a loader's start, progress and end events for as long as this object
 * lives, through three connections it owns.
 */
#include "app/ui/states/open_addon_page/addon_loader_loading_bar.h"

#include "app/addon_load/addon_loader.h"
#include "platform/ui/image.h"

namespace UI::UIStates::OpenAddonPageScripts {

AddonLoaderLoadingBar::AddonLoaderLoadingBar(platform::Image* image,
                                             AddonLoad::AddonLoader& addonLoader)
    : _image(image) {
  // Leaving before any listener is added lets the handlers use _image without checking it.
  if (!_image) return;
  _start = addonLoader.OnModLoadStart.Add([this] { _image->SetFillAmount(0); });
  _progress = addonLoader.OnModProgressUpdate.Add([this](float p) { SetLoadingBarProgres(p); });
  _end = addonLoader.OnModLoadEnd.Add(
      [this](AddonLoad::AddonLoadResult) { _image->SetFillAmount(1); });
}

void AddonLoaderLoadingBar::SetLoadingBarProgres(float progress) {
  _image->SetFillAmount(progress);
}

}  // namespace UI::UIStates::OpenAddonPageScripts
