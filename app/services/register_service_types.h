#pragma once
namespace platform {
class TypeRegistry;
}

namespace Services {
// Registers this module's component types, record assets and asset tables.
void RegisterServiceTypes(platform::TypeRegistry& registry);
}  // namespace Services
