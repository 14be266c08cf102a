/*
 * Scales an image's alpha by a fraction of the value it had at construction.
 */
#include "app/ui/states/side_and_slide_menu/overlay_image_controller.h"

#include "platform/core/screen_object.h"
#include "platform/ui/image.h"

namespace UI::UIStates::SideAndSlideMenu {

namespace {

// A function, so that the object can be switched on inside the initializer list, where the const
// _maxAlpha must get its value.
float SwitchOnAndReadAlpha(platform::Image& image) {
  image.Object()->SetActive(true);
  return image.GetColor().a;
}

}  // namespace

OverlayImageController::OverlayImageController(platform::Image& image)
    : _image(image), _maxAlpha(SwitchOnAndReadAlpha(image)) {}

// With a starting alpha of 0.6, a fraction of 0.5 gives 0.3.
void OverlayImageController::SetAlphaAtPercents(float percents) {
  _image.SetColor(_image.GetColor().WithAlpha(_maxAlpha * percents));
}

}  // namespace UI::UIStates::SideAndSlideMenu
