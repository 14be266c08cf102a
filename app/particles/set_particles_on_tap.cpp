/*
 * Turns the start of a press into one effect: the pointer position becomes a world point, and a
 * particle taken from the pool is played there.
 */
#include "app/particles/set_particles_on_tap.h"

#include "app/particles/particle.h"
#include "app/particles/particle_pool.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"

namespace Particles {

void SetParticlesOnTap::Describe(platform::Describer& d) {
  d.Field("camera", camera);
  d.Field("particlePool", particlePool);
}

void SetParticlesOnTap::Update() {
  // Holding the button adds no further effects, and a press made at time scale 0 is dropped, not
  // kept for later.
  if (!platform::Input::GetMouseButtonDown(0) || platform::Time::TimeScale() == 0) return;
  if (!camera || !particlePool) return;
  platform::Vector2 screen = platform::Input::MousePosition();
  platform::Vector3 point = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  // Along world z, not the camera's view direction.
  point.z += camera->NearClipPlane();
  // The pool returns null when it has no template; the press then shows nothing.
  if (Particle* particle = particlePool->GetFreeParticle()) particle->EnableOnPosition(point);
}

}  // namespace Particles
