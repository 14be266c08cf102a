#pragma once
// One picture in one language; localized pictures are configured as lists of these.
#include "app/language/language_id.h"
#include "platform/core/describer.h"
#include "platform/ui/sprite.h"

namespace Language {

struct LocalizedSprite {
  LanguageId Language = LanguageId::English;
  platform::Sprite* Item = nullptr;  // may be empty; the scene owns the picture

  LocalizedSprite() = default;
  LocalizedSprite(LanguageId language, platform::Sprite* item) : Language(language), Item(item) {}
  bool operator==(const LocalizedSprite&) const = default;

  void Describe(platform::Describer& d) {
    d.Field("Language", Language);
    d.Field("Item", Item);
  }
};

}  // namespace Language
