/*
 * Makes the language components known to a type registry, each under its namespaced name, the same
 * one its own error log lines use.
 */
#include "app/language/register_language_types.h"

#include "app/language/image_localization.h"
#include "app/language/language_dropdown.h"
#include "app/language/text_localization.h"
#include "platform/core/type_registry.h"

namespace Language {

void RegisterLanguageTypes(platform::TypeRegistry& registry) {
  registry.Register<TextLocalization>("Language.TextLocalization");
  registry.Register<ImageLocalization>("Language.ImageLocalization");
  registry.Register<LanguageDropdown>("Language.LanguageDropdown");
}

}  // namespace Language
