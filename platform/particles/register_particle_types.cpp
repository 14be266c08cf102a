/*
 * Adds the particle component to the given registry under the string name ParticleEffect.
 */
#include "platform/particles/register_particle_types.h"

#include "platform/core/type_registry.h"
#include "platform/particles/particle_effect.h"

namespace platform {

void RegisterParticleTypes(TypeRegistry& registry) {
  registry.Register<ParticleEffect>("ParticleEffect");
}

}  // namespace platform
