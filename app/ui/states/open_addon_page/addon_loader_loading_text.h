#pragma once
// Draws a load's progress as a whole percentage ("42 %") in a label whose box grows with it,
// from width 0 to the width it had when this was made.
#include "platform/core/scoped_connection.h"

namespace AddonLoad {
class AddonLoader;
}

namespace platform {
class Text;
class ScreenObject;
}  // namespace platform

namespace UI::UIStates::OpenAddonPageScripts {

class AddonLoaderLoadingText {
 public:
  // A missing label draws nothing and listens to nothing.
  AddonLoaderLoadingText(platform::Text* text, AddonLoad::AddonLoader& addonLoader);

 private:
  void SetLoadingBarProgres(float progress);

  platform::Text* _text = nullptr;
  platform::ScreenObject* _transform = nullptr;
  float _maxWidth = 0;
  // On the loader, which may outlive this drawer.
  platform::ScopedConnection _start, _progress, _end;
};

}  // namespace UI::UIStates::OpenAddonPageScripts
