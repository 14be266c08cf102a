#include "app/ui/states/side_and_slide_menu/blur_image_controller.h"

#include "platform/core/screen_object.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"

namespace UI::UIStates::SideAndSlideMenu {

BlurImageController::BlurImageController(platform::Image& image, float maxBlur)
    : _maxBlur(maxBlur) {
  image.Object()->SetActive(true);
  _material = image.GetMaterial() ? std::make_shared<platform::Material>(*image.GetMaterial())
                                  : std::make_shared<platform::Material>();
  // The renderer blurs behind an image only when its material has the property; until the first
  // progress arrives the backdrop shows sharp.
  if (!_material->HasProperty(platform::Material::kBlurSize))
    _material->SetFloat(platform::Material::kBlurSize, 0);
  image.SetMaterial(_material);
}

void BlurImageController::SetBlurAtPercents(float percents) {
  _material->SetFloat(platform::Material::kBlurSize, _maxBlur * percents);
}

}  // namespace UI::UIStates::SideAndSlideMenu
