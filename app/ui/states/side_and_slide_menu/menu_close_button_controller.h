#pragma once
// The full-screen close area behind the side menu: it catches taps only while the menu is open,
// so a closed menu leaves the page under it usable.
#include "app/ui/states/side_and_slide_menu/enums/state.h"

namespace platform {
class Image;
}

namespace UI::UIStates::SideAndSlideMenu {

class MenuCloseButtonController {
 public:
  // The image stops taking pointer input until the menu opens.
  explicit MenuCloseButtonController(platform::Image& image);

  void SetRaycastTargetOnOpen(Enums::State state);

 private:
  platform::Image& _image;
};

}  // namespace UI::UIStates::SideAndSlideMenu
