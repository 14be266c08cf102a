#pragma once
// The blurred backdrop behind the side menu: the blur strength ("_Size") of the image's own copy
// of its material follows the open fraction, up to maxBlur. The copy keeps other images that
// share the scene's blur material as they are; an image without a material gets a blur material
// of its own.
#include <memory>

namespace platform {
class Image;
class Material;
}  // namespace platform

namespace UI::UIStates::SideAndSlideMenu {

class BlurImageController {
 public:
  // Switches the image's object on and gives the image its own material.
  BlurImageController(platform::Image& image, float maxBlur);

  void SetBlurAtPercents(float percents);

 private:
  std::shared_ptr<platform::Material> _material;
  const float _maxBlur;
};

}  // namespace UI::UIStates::SideAndSlideMenu
