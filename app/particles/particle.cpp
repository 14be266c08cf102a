/*
 * Plays an effect at a requested position, and once the effect has stopped switches the object off
 * and tells the listeners.
 */
#include "app/particles/particle.h"

#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/ui/world_position.h"

namespace Particles {

void Particle::Awake() {
  _particleSystem = GetComponent<platform::ParticleEffect>();
  if (!_particleSystem)
    platform::Log::Error("Particles.Particle on " + Object()->Path() + " has no ParticleEffect");
}

void Particle::EnableOnPosition(platform::Vector3 position) {
  platform::WorldPosition::Set(*Object(), position);
  // A copy made switched off wakes (and finds its effect) here.
  Object()->SetActive(true);
  if (_particleSystem) _particleSystem->Play();
}

// The object is switched off before the event, so a listener that calls EnableOnPosition straight
// away is not undone afterwards.
void Particle::OnParticleSystemStopped() {
  Object()->SetActive(false);
  OnParticleSystemStoppedEvent.Invoke(this);
}

}  // namespace Particles
