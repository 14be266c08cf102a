#include "app/particles/particle_pool.h"

#include <algorithm>

#include "app/particles/particle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen_object.h"
#include "platform/particles/particle_effect.h"

namespace Particles {

void ParticlePool::Describe(platform::Describer& d) {
  d.Field("particleTemplate", particleTemplate);
  d.Field("startPoolSize", startPoolSize);
}

void ParticlePool::Awake() {
  if (!particleTemplate) {
    platform::Log::Error("ParticlePool on '" + Object()->Name() + "' has no particleTemplate");
    return;
  }
  auto* effect = particleTemplate->GetComponent<platform::ParticleEffect>();
  // Such copies never come back, so every tap would add one.
  if (effect && effect->stopAction != platform::ParticleStopAction::Callback)
    platform::Log::Error("ParticlePool on '" + Object()->Name() +
                         "': the template's effect does not report its stop (stopAction "
                         "Callback); its particles never return to the pool");
  for (int i = 0; i < std::max(0, startPoolSize); ++i) InstantiateAndPush();
}

void ParticlePool::InstantiateAndPush() {
  platform::ScreenObject* copy =
      Object()->GetScene()->Instantiate(particleTemplate->Object(), Object());
  auto* particle = copy->GetComponent<Particle>();
  ++_created;
  // The pool outlives none of its copies (they are its children), so the listener needs no
  // removal.
  particle->OnParticleSystemStoppedEvent.Add([this](Particle* p) { PushToQueuePool(p); }).Detach();
  PushToQueuePool(particle);
}

void ParticlePool::PushToQueuePool(Particle* particle) {
  // A stop reported twice must not queue the particle twice.
  if (std::find(_pool.begin(), _pool.end(), particle) == _pool.end()) _pool.push_back(particle);
  particle->Object()->SetActive(false);
}

Particle* ParticlePool::GetFreeParticle() {
  if (!particleTemplate) return nullptr;
  if (_pool.empty()) InstantiateAndPush();
  Particle* particle = _pool.front();
  _pool.pop_front();
  return particle;
}

}  // namespace Particles
