#pragma once
namespace platform {
class TypeRegistry;
// Registers every component type, record asset and asset table of the platform.
void RegisterPlatformTypes(TypeRegistry& registry);
}  // namespace platform
