#pragma once
// A burst of sprites from the object's pivot: Play emits `count` particles at once in random
// directions; each flies at startSpeed, falls by gravity and fades out over its lifetime. When the
// last one has died the effect has stopped: a `particle` event, then the stop action (with
// Callback, every component on the object that implements IParticleSystemStopped hears of it;
// with Disable, the object is switched off). Switching the object off clears the effect without
// a stop. Particles move in the object's own space, in UI units, on scaled time unless told not.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/vector2.h"
#include "platform/ui/color.h"

namespace platform {

class Sprite;

class IParticleSystemStopped {
 public:
  virtual ~IParticleSystemStopped() = default;
  virtual void OnParticleSystemStopped() = 0;
};

enum class ParticleStopAction { None, Disable, Callback };
struct ParticleStopActionName {
  ParticleStopAction value;
  const char* name;
};
const std::array<ParticleStopActionName, 3>& EnumNames(ParticleStopAction);

class ParticleEffect : public Component {
 public:
  struct Particle {
    Vector2 position;  // UI units from the pivot
    Vector2 velocity;  // UI units per second
    float age = 0;
    float lifetime = 1;
    float size = 1;
  };

  // A white square when none.
  Sprite* sprite = nullptr;
  Color startColor;
  int count = 12;
  float lifetime = 0.6f;
  // Lifetimes and speeds vary by up to this fraction either way.
  float randomness = 0.3f;
  float startSpeed = 500;
  float startSize = 28;
  float endSize = 8;
  // UI units per second squared, downwards.
  float gravity = 900;
  bool playOnAwake = false;
  bool useUnscaledTime = false;
  ParticleStopAction stopAction = ParticleStopAction::None;
  // Random sequence of the bursts; 0 draws each burst from the run's random source (--seed).
  uint32_t seed = 0;

  void Describe(Describer& d) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Starts a burst. Nothing while a burst is still under way or the object is off.
  void Play();
  // Kills every particle at once; the effect then counts as stopped.
  void Stop();
  bool IsPlaying() const { return _playing; }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Opacity of a particle (0..1 of startColor's), by its age.
  static float FadeOf(const Particle& particle);
  // Size by its age, UI units.
  float SizeOf(const Particle& particle) const;
  // Bumped on every change of the particles, so a renderer can tell a still effect.
  uint64_t Version() const { return _version; }

  // Advances by `seconds` (Update uses the frame's delta time); public for tests.
  void Step(float seconds);

 private:
  void Finish();
  std::vector<Particle> _particles;
  bool _playing = false;
  uint32_t _bursts = 0;
  uint64_t _version = 0;
};

}  // namespace platform
