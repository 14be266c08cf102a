#pragma once
// One native ad view of the app's own: the elements that show an ad's parts. Each setter shows
// its element with the value and returns the element's object to register with the ad, or
// returns none when there is nothing to register. Texts from the network are plain text.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

class ImageController;

namespace platform {
class Text;
struct Texture;
}  // namespace platform

namespace AD::Native {

class NativeComponentsContainer : public platform::Component {
 public:
  // Scene fields; any may be unset, which counts as a missing value.
  platform::Text* AdvertiserText = nullptr;
  platform::Text* BodyText = nullptr;
  platform::Text* HeadlineText = nullptr;
  platform::Text* ButtonText = nullptr;
  ImageController* IconTexture = nullptr;
  ImageController* ImageTexture = nullptr;
  ImageController* AdChoicesLogoTexture = nullptr;

  void Describe(platform::Describer& d) override;
  // Gives the advertiser text a box collider, so taps on it can be detected.
  void Awake() override;

  // An empty text hides the element.
  platform::ScreenObject* SetAdvertiserText(const std::string& text);
  platform::ScreenObject* SetBodyText(const std::string& text);
  platform::ScreenObject* SetHeadlineText(const std::string& text);
  platform::ScreenObject* SetButtonText(const std::string& text);
  // No texture hides the icon.
  platform::ScreenObject* SetIconTexture(std::shared_ptr<platform::Texture> texture);
  // No texture leaves the main image as it is and gives an empty list.
  std::vector<platform::ScreenObject*> SetImageTexture(std::shared_ptr<platform::Texture> texture);
  // No texture leaves the logo as it is.
  platform::ScreenObject* SetAdChoicesLogoTexture(std::shared_ptr<platform::Texture> texture);

 private:
  static platform::ScreenObject* SetText(platform::Text* element, const std::string& text);
  static platform::ScreenObject* SetTexture(ImageController* element,
                                            std::shared_ptr<platform::Texture> texture);
};

}  // namespace AD::Native
