/*
 * Puts the parts of a native ad into the view's elements and tells the caller which screen objects
 * now show one. The public setters differ only in how they treat a missing value; the actual work
 * is in two shared helpers. SetText handles an unset element and an empty text itself, while
 * SetTexture leaves both checks to its callers.
 */
#include "app/ads/native/native_components_container.h"

#include "app/services/image_controller.h"
#include "platform/core/scene.h"
#include "platform/pictures/texture.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/text.h"

namespace AD::Native {

void NativeComponentsContainer::Describe(platform::Describer& d) {
  d.Field("AdvertiserText", AdvertiserText);
  d.Field("BodyText", BodyText);
  d.Field("HeadlineText", HeadlineText);
  d.Field("ButtonText", ButtonText);
  d.Field("IconTexture", IconTexture);
  d.Field("ImageTexture", ImageTexture);
  d.Field("AdChoicesLogoTexture", AdChoicesLogoTexture);
}

void NativeComponentsContainer::Awake() {
  // The field is optional in the scene; without it there is no object to carry a collider.
  if (!AdvertiserText) return;
  auto* element = AdvertiserText->Object();
  // A collider the scene placed there already (one that an overlap component switches) stays
  // the only one.
  if (!element->GetComponent<platform::BoxCollider>())
    element->GetScene()->AddComponent<platform::BoxCollider>(element);
}

platform::ScreenObject* NativeComponentsContainer::SetText(platform::Text* element,
                                                           const std::string& text) {
  if (!element) return nullptr;
  // Hiding the object also keeps the text of an earlier ad from staying on screen when the view is
  // filled again.
  if (text.empty()) {
    element->Object()->SetActive(false);
    return nullptr;
  }
  // The network's text is shown as it comes: markup in it never becomes a link.
  element->SetRichText(false);
  element->SetText(text);
  // Needed on a refill: an earlier empty text may have left the object inactive.
  element->Object()->SetActive(true);
  return element->Object();
}

// Dereferences the element unchecked, so each caller must first rule out an unset field.
platform::ScreenObject* NativeComponentsContainer::SetTexture(
    ImageController* element, std::shared_ptr<platform::Texture> texture) {
  element->SetTexture(std::move(texture));
  element->Object()->SetActive(true);
  return element->Object();
}

platform::ScreenObject* NativeComponentsContainer::SetAdvertiserText(const std::string& text) {
  return SetText(AdvertiserText, text);
}

platform::ScreenObject* NativeComponentsContainer::SetBodyText(const std::string& text) {
  return SetText(BodyText, text);
}

platform::ScreenObject* NativeComponentsContainer::SetHeadlineText(const std::string& text) {
  return SetText(HeadlineText, text);
}

platform::ScreenObject* NativeComponentsContainer::SetButtonText(const std::string& text) {
  return SetText(ButtonText, text);
}

platform::ScreenObject* NativeComponentsContainer::SetIconTexture(
    std::shared_ptr<platform::Texture> texture) {
  if (!IconTexture) return nullptr;
  // A missing icon deactivates the object, so the icon of a previous ad cannot appear beside the
  // new texts.
  if (!texture) {
    IconTexture->Object()->SetActive(false);
    return nullptr;
  }
  return SetTexture(IconTexture, std::move(texture));
}

std::vector<platform::ScreenObject*> NativeComponentsContainer::SetImageTexture(
    std::shared_ptr<platform::Texture> texture) {
  // Unlike the icon, a missing picture does not deactivate the object: whatever it showed before
  // remains, but nothing is returned for registration.
  if (!ImageTexture || !texture) return {};
  // The list never holds more than this one object.
  return {SetTexture(ImageTexture, std::move(texture))};
}

platform::ScreenObject* NativeComponentsContainer::SetAdChoicesLogoTexture(
    std::shared_ptr<platform::Texture> texture) {
  // An unset field and a missing texture give the same null, so the caller cannot tell them apart.
  if (!AdChoicesLogoTexture || !texture) return nullptr;
  return SetTexture(AdChoicesLogoTexture, std::move(texture));
}

}  // namespace AD::Native
