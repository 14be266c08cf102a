#pragma once
namespace platform {
class TypeRegistry;
}

namespace Language {
// The components that show texts, pictures and the language choice in the current language.
void RegisterLanguageTypes(platform::TypeRegistry& registry);
}  // namespace Language
