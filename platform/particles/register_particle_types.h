#pragma once
namespace platform {
class TypeRegistry;

// Registers the particle module's component types.
void RegisterParticleTypes(TypeRegistry& registry);
}  // namespace platform
