/*
 * Simulates a burst of particles: Play fills `_particles`, Update passes the frame's delta to
 * Step, and Step ages, moves and erases them until none is left and Finish runs the stop action.
 * `_playing` gates that path, so Play during a burst and Step after its end do nothing. Changes to
 * the particles bump `_version` and call Graphic::MarkChanged together. FadeOf and SizeOf work out
 * a particle's look from its age and store nothing.
 */
#include "platform/particles/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/core/event_log.h"
#include "platform/core/random.h"
#include "platform/core/run_context.h"
#include "platform/core/screen_object.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/world_position.h"

namespace platform {

namespace {
constexpr uint32_t kDefaultSeed = 0x7e55a1u;
// A lifetime is never zero, so a burst always lasts at least a frame.
constexpr float kMinLifetime = 0.01f;

void Record(const ScreenObject* object, const char* what) {
  Json fields = {{"object", object ? object->Path() : std::string()}, {"what", what}};
  if (object) {
    Vector3 p = WorldPosition::Get(*object);
    fields["position"] = Json::array({p.x, p.y, p.z});
  }
  EventLog::Instance().Write("particle", std::move(fields));
}
}  // namespace

// The unnamed argument only selects the overload by enum type; its value is ignored.
const std::array<ParticleStopActionName, 3>& EnumNames(ParticleStopAction) {
  static const std::array<ParticleStopActionName, 3> names{{
      {ParticleStopAction::None, "None"},
      {ParticleStopAction::Disable, "Disable"},
      {ParticleStopAction::Callback, "Callback"},
  }};
  return names;
}

void ParticleEffect::Describe(Describer& d) {
  d.Field("sprite", sprite);
  d.Field("startColor", startColor);
  d.Field("count", count);
  d.Field("lifetime", lifetime);
  d.Field("randomness", randomness);
  d.Field("startSpeed", startSpeed);
  d.Field("startSize", startSize);
  d.Field("endSize", endSize);
  d.Field("gravity", gravity);
  d.Field("playOnAwake", playOnAwake);
  d.Field("useUnscaledTime", useUnscaledTime);
  d.Field("stopAction", stopAction);
  d.Field("seed", seed);
  d.Method("Play", &ParticleEffect::Play);
  d.Method("Stop", &ParticleEffect::Stop);
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  _particles.clear();
  // Left set, this would make Play return at its guard when the object is switched on again.
  _playing = false;
  ++_version;
  Graphic::MarkChanged();
}

void ParticleEffect::Play() {
  if (_playing || !Object() || !Object()->ActiveInHierarchy()) return;
  // An own seed repeats the same bursts; without one the burst draws from the run's source,
  // which --seed sets.
  auto* run = RunContext::Running();
  // Adding `_bursts` gives successive bursts different sequences: seed 5 uses 5, then 6, then 7.
  // With seed 0 and no run or random source, kDefaultSeed takes its place.
  Random random(seed || !run || !run->random ? uint64_t{seed ? seed : kDefaultSeed} + _bursts
                                             : run->random->Next());
  ++_bursts;
  auto unit = [](Random& r) { return r.Value(); };
  const float spread = std::clamp(randomness, 0.0f, 1.0f);
  // With spread 0.3 a draw of 0 scales by 0.7 and a draw of 0.5 by 1. Clamping spread to 1 keeps
  // the factor from going negative.
  auto vary = [&](float value) { return value * (1 + spread * (2 * unit(random) - 1)); };
  _particles.clear();
  // A count of zero or less still starts a burst; the next Step with positive time finds it empty
  // and finishes it.
  const int n = std::max(count, 0);
  _particles.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Evenly around the circle, each jittered, so a small burst still looks round.
    float angle = (static_cast<float>(i) + unit(random)) / static_cast<float>(n) * 2 *
                  std::numbers::pi_v<float>;
    // Draws run in the order angle, speed, lifetime, size; changing it changes what a given seed
    // produces.
    float speed = vary(startSpeed);
    Particle p;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor also keeps the divisions by lifetime in FadeOf and SizeOf defined.
    p.lifetime = std::max(vary(lifetime), kMinLifetime);
    p.size = vary(1);
    _particles.push_back(p);
  }
  _playing = true;
  ++_version;
  Graphic::MarkChanged();
  Record(Object(), "play");
}

void ParticleEffect::Stop() {
  if (!_playing) return;
  _particles.clear();
  ++_version;
  Graphic::MarkChanged();
  // Last, because a handler called from Finish may start a new burst, which a later clear would
  // wipe out.
  Finish();
}

void ParticleEffect::Update() {
  if (!_playing) return;
  Step(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleEffect::Step(float seconds) {
  if (!_playing || seconds <= 0) return;
  for (auto& p : _particles) {
    p.age += seconds;
    // Velocity changes before position, so gravity acts within the same step: 900 over 0.02 s
    // takes 18 off the speed and 0.36 off the height.
    p.velocity.y -= gravity * seconds;
    p.position = p.position + p.velocity * seconds;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  ++_version;
  Graphic::MarkChanged();
  if (_particles.empty()) Finish();
}

void ParticleEffect::Finish() {
  // Cleared before the handlers run, so one of them can call Play again.
  _playing = false;
  ScreenObject* object = Object();
  Record(object, "stop");
  if (!object) return;
  if (stopAction == ParticleStopAction::Callback) {
    // A handler may switch the object off or move components; walk a snapshot.
    std::vector<IParticleSystemStopped*> handlers;
    for (auto& c : object->Components())
      if (auto* h = dynamic_cast<IParticleSystemStopped*>(c.get())) handlers.push_back(h);
    for (auto* h : handlers) h->OnParticleSystemStopped();
  } else if (stopAction == ParticleStopAction::Disable) {
    object->SetActive(false);
  }
}

float ParticleEffect::FadeOf(const Particle& particle) {
  return std::clamp(1 - particle.age / particle.lifetime, 0.0f, 1.0f);
}

float ParticleEffect::SizeOf(const Particle& particle) const {
  float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  // Halfway through its life, a particle going from 28 to 8 is 18 units, times its own size
  // factor.
  return (startSize + (endSize - startSize) * t) * particle.size;
}

}  // namespace platform
