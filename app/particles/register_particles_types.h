#pragma once
namespace platform {
class TypeRegistry;
}

namespace Particles {
// The tap particles: the pooled effect, its pool and the tap watcher.
void RegisterParticlesTypes(platform::TypeRegistry& registry);
}  // namespace Particles
