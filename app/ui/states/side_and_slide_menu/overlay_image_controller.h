#pragma once
// Dims what lies behind the side menu: the image's opacity follows the open fraction, up to the
// opacity the scene gave it.
namespace platform {
class Image;
}

namespace UI::UIStates::SideAndSlideMenu {

class OverlayImageController {
 public:
  // Switches the image's object on and takes its opacity as the maximum.
  explicit OverlayImageController(platform::Image& image);

  void SetAlphaAtPercents(float percents);

 private:
  platform::Image& _image;
  const float _maxAlpha;
};

}  // namespace UI::UIStates::SideAndSlideMenu
