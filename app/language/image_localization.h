#pragma once
// One picture per language on the image of its object: the current language's, else English.
// With neither, the picture stays and the fault is logged; the other language listeners of the
// same change still run. Without an image on its object it says so once at Awake and does
// nothing.
#include <map>
#include <vector>

#include "app/language/localized_sprite.h"
#include "platform/core/component.h"
#include "platform/core/scoped_connection.h"

namespace platform {
class Image;
class Sprite;
}  // namespace platform

namespace Language {

class ImageLocalization : public platform::Component {
 public:
  // Scene field: one picture per language; should include English.
  std::vector<LocalizedSprite> localizedImages;

  void Describe(platform::Describer& d) override;
  // Builds the map; a language listed twice throws DuplicateKeyError.
  void Awake() override;
  void Start() override;

 private:
  // Throws KeyNotFoundError when neither `language` nor English has a picture.
  void ChangeLanguage(LanguageId language);
  // ChangeLanguage with its missing-key error logged, so a change reaches every listener.
  void ChangeLanguageOrLog(LanguageId language);

  platform::Image* _image = nullptr;
  std::map<LanguageId, platform::Sprite*> _localizedImages;
  // On the run's language state, which outlives this component.
  platform::ScopedConnection _languageChange;
};

}  // namespace Language
