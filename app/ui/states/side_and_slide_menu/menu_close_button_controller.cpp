/*
 * Turns an image's raycast target on for State::Open and off for the other states, Default
 * included, beginning with off.
 */
#include "app/ui/states/side_and_slide_menu/menu_close_button_controller.h"

#include "platform/ui/image.h"

namespace UI::UIStates::SideAndSlideMenu {

MenuCloseButtonController::MenuCloseButtonController(platform::Image& image) : _image(image) {
  _image.SetRaycastTarget(false);
}

void MenuCloseButtonController::SetRaycastTargetOnOpen(Enums::State state) {
  _image.SetRaycastTarget(state == Enums::State::Open);
}

}  // namespace UI::UIStates::SideAndSlideMenu
