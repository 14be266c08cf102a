/*
 * Swaps the sprite of an Image when the language changes. Awake turns the scene's list into a map,
 * Start shows the current language and subscribes, and both that first call and later changes go
 * through ChangeLanguageOrLog to ChangeLanguage. A null _image means that Start never subscribes,
 * which is why ChangeLanguage can use it unchecked.
 */
#include "app/language/image_localization.h"

#include "app/language/now_language.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/ui/image.h"

namespace Language {

void ImageLocalization::Describe(platform::Describer& d) {
  d.Field("localizedImages", localizedImages);
}

void ImageLocalization::Awake() {
  _image = GetComponent<platform::Image>();
  if (!_image) {
    platform::Log::Error("Language.ImageLocalization on " + Object()->Path() + " has no Image");
    return;
  }
  for (const auto& entry : localizedImages)
    if (!_localizedImages.emplace(entry.Language, entry.Item).second)
      throw platform::DuplicateKeyError("An item with the same key has already been added. Key: " +
                                        LanguageIdToString(entry.Language));
}

void ImageLocalization::Start() {
  if (!_image) return;
  ChangeLanguageOrLog(NowLanguage::Instance().Language());
  _languageChange = NowLanguage::Instance().OnLanguageChange.Add(
      [this](LanguageId language) { ChangeLanguageOrLog(language); });
}

void ImageLocalization::ChangeLanguage(LanguageId language) {
  auto it = _localizedImages.find(language);
  // With pictures for English and German, Russian gets the English one; with German alone it
  // throws, and the message names Russian, the language asked for.
  if (it == _localizedImages.end()) it = _localizedImages.find(LanguageId::English);
  if (it == _localizedImages.end())
    throw platform::KeyNotFoundError("The given key '" + LanguageIdToString(language) +
                                     "' was not present in the dictionary.");
  // A language listed with an empty Item still counts as found, so null is passed on and English
  // is not tried.
  _image->SetSprite(it->second);
}

void ImageLocalization::ChangeLanguageOrLog(LanguageId language) {
  try {
    ChangeLanguage(language);
  } catch (const platform::KeyNotFoundError& e) {
    platform::Log::Error("The localized image " + Object()->Path() +
                         " keeps its picture: " + e.what());
  }
}

}  // namespace Language
