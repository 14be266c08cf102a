#pragma once
// Idle copies of a particle template in a first-in-first-out queue; grows by one when a caller
// finds none idle, never shrinks.
#include <deque>

#include "platform/core/component.h"

namespace Particles {

class Particle;

class ParticlePool : public platform::Component {
 public:
  Particle* particleTemplate = nullptr;
  int startPoolSize = 5;

  void Describe(platform::Describer& d) override;
  void Awake() override;

  Particle* GetFreeParticle();
  size_t IdleCount() const { return _pool.size(); }
  size_t CreatedCount() const { return _created; }

 private:
  void InstantiateAndPush();
  void PushToQueuePool(Particle* particle);

  std::deque<Particle*> _pool;
  size_t _created = 0;
};

}  // namespace Particles
