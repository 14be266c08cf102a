#pragma once
// Sets off a pooled particle effect wherever a press starts, unless time is stopped.
#include "platform/core/component.h"

namespace platform {
class Camera;
}

namespace Particles {

class ParticlePool;

class SetParticlesOnTap : public platform::Component {
 public:
  platform::Camera* camera = nullptr;
  ParticlePool* particlePool = nullptr;

  void Describe(platform::Describer& d) override;
  void Update() override;
};

}  // namespace Particles
