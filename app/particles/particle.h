#pragma once
// One pooled effect: plays at a world position and says when its effect has stopped.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/particles/particle_effect.h"
#include "platform/ui/vector3.h"

namespace Particles {

class Particle : public platform::Component, public platform::IParticleSystemStopped {
 public:
  platform::Event<Particle*> OnParticleSystemStoppedEvent;

  void Awake() override;
  void EnableOnPosition(platform::Vector3 position);
  void OnParticleSystemStopped() override;

 private:
  platform::ParticleEffect* _particleSystem = nullptr;
};

}  // namespace Particles
