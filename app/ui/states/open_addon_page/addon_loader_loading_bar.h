#pragma once
// Draws a load's progress as the fill of an image: empty at the start, the progress while it
// runs, full at the end whatever the result.
#include "app/ui/states/open_addon_page/loader_subscription.h"

namespace platform {
class Image;
}

namespace UI::UIStates::OpenAddonPageScripts {

class AddonLoaderLoadingBar {
 public:
  // A missing image draws nothing.
  AddonLoaderLoadingBar(platform::Image* image, AddonLoad::AddonLoader& addonLoader);

 private:
  void SetLoadingBarProgres(float progress);

  platform::Image* const _image;
  LoaderSubscription _subscription;
};

}  // namespace UI::UIStates::OpenAddonPageScripts
