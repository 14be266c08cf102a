/*
 * Binds the three component types of the tap effect to the dotted names they have in the registry,
 * with the namespace spelled out in each string.
 */
#include "app/particles/register_particles_types.h"

#include "app/particles/particle.h"
#include "app/particles/particle_pool.h"
#include "app/particles/set_particles_on_tap.h"
#include "platform/core/type_registry.h"

namespace Particles {

void RegisterParticlesTypes(platform::TypeRegistry& registry) {
  registry.Register<Particle>("Particles.Particle");
  registry.Register<ParticlePool>("Particles.ParticlePool");
  registry.Register<SetParticlesOnTap>("Particles.SetParticlesOnTap");
}

}  // namespace Particles
