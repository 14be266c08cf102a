#pragma once
namespace platform {
class TypeRegistry;
}

namespace platform {
// Registers this module's component types, record assets and asset tables.
void RegisterUiTypes(platform::TypeRegistry& registry);
}  // namespace platform
