#pragma once
#include <string>

#include "app/language/language_id.h"
#include "platform/core/describer.h"

namespace Language {

// One text in one language; localized texts are configured as lists of these.
struct LocalizedString {
  LanguageId Language = LanguageId::English;
  std::string Item;

  LocalizedString() = default;
  LocalizedString(LanguageId language, std::string item)
      : Language(language), Item(std::move(item)) {}
  bool operator==(const LocalizedString&) const = default;

  void Describe(platform::Describer& d) {
    d.Field("Language", Language);
    d.Field("Item", Item);
  }
};

}  // namespace Language
