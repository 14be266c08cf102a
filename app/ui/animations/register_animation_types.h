#pragma once
namespace platform {
class TypeRegistry;
}

namespace UI::Animations {
// Registers this module's component types, record assets and asset tables.
void RegisterAnimationTypes(platform::TypeRegistry& registry);
}  // namespace UI::Animations
