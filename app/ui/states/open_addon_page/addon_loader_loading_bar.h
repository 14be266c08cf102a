#pragma once
// Draws a load's progress as the fill of an image: empty at the start, the progress while it
// runs, full at the end whatever the result.
#include "platform/core/scoped_connection.h"

namespace AddonLoad {
class AddonLoader;
}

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
  // On the loader, which may outlive this drawer.
  platform::ScopedConnection _start, _progress, _end;
};

}  // namespace UI::UIStates::OpenAddonPageScripts
