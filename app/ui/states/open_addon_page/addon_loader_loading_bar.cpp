/*
 * Passes a loader's start, progress and end events on to an image's fill, through a subscription
 * the bar owns.
 */
#include "app/ui/states/open_addon_page/addon_loader_loading_bar.h"

#include "platform/ui/image.h"

namespace UI::UIStates::OpenAddonPageScripts {

AddonLoaderLoadingBar::AddonLoaderLoadingBar(platform::Image* image,
                                             AddonLoad::AddonLoader& addonLoader)
    : _image(image), _subscription(addonLoader) {
  // Without an image no listener is added, so the lambdas below can use _image unchecked.
  if (!_image) return;
  _subscription.OnStart([this] { _image->SetFillAmount(0); });
  _subscription.OnProgress([this](float p) { SetLoadingBarProgres(p); });
  _subscription.OnEnd([this](AddonLoad::AddonLoadResult) { _image->SetFillAmount(1); });
}

void AddonLoaderLoadingBar::SetLoadingBarProgres(float progress) {
  _image->SetFillAmount(progress);
}

}  // namespace UI::UIStates::OpenAddonPageScripts
