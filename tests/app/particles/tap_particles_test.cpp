// Tap particles: a press in this frame sets off a pooled effect at its point unless time is
// stopped; the pool grows by one when none is idle, and stopped effects queue again once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/particles/particle.h"
#include "app/particles/particle_pool.h"
#include "app/particles/register_particles_types.h"
#include "app/particles/set_particles_on_tap.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_queue.h"
#include "platform/particles/particle_effect.h"
#include "platform/particles/register_particle_types.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/world_position.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using Particles::Particle;
using Particles::ParticlePool;

// Builds a camera, a pool of particle effects and a tap handler in code, sends pointer events and
// looks at which pooled effects are active. A press takes an idle effect from the pool, places it
// at the tapped point and activates it; when the effect stops, it is deactivated and joins the end
// of the idle queue. Build must run once per runtime before the taps, since the helpers use the
// camera and pool it creates.
class TapParticlesTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    platform::RegisterParticleTypes(platform::TypeRegistry::Instance());
    Particles::RegisterParticlesTypes(platform::TypeRegistry::Instance());
  }
  // A pool of `size` under a canvas, its template's effect reporting its stop (or not).
  void Build(int size, platform::ParticleStopAction stop = platform::ParticleStopAction::Callback) {
    auto& scene = runtime->GetScene();
    auto* cameraObject = scene.CreateObject("Camera");
    camera = scene.AddComponent<platform::Camera>(cameraObject);
    auto* canvas = scene.CreateObject("Canvas");
    scene.AddComponent<platform::Canvas>(canvas);
    auto* templateObject = scene.CreateObject("Template", canvas);
    auto* effect = scene.AddComponent<platform::ParticleEffect>(templateObject);
    effect->stopAction = stop;
    // A short life lets a test wait for the stop, yet outlasts the few frames in which the quick
    // taps happen.
    effect->lifetime = 0.5f;
    effect->randomness = 0;
    auto* particle = scene.AddComponent<Particle>(templateObject);
    // The template is switched off so that it does not play itself; only the pool's own children
    // are counted.
    templateObject->SetActive(false);
    auto* poolObject = scene.CreateObject("Pool", canvas);
    // The pool object stays inactive while its component is added, so the template and size are
    // set before activation lets the pool fill itself. Adding it to an active object would start
    // it with those fields unset.
    poolObject->SetActive(false);
    pool = scene.AddComponent<ParticlePool>(poolObject);
    pool->particleTemplate = particle;
    pool->startPoolSize = size;
    poolObject->SetActive(true);
    tap = scene.AddComponent<Particles::SetParticlesOnTap>(scene.CreateObject("Tap"));
    tap->camera = camera;
    tap->particlePool = pool;
  }
  // Press and release are both queued before the single frame, so the handler must react to a
  // press that is already over when the frame ends.
  void Tap(platform::Vector2 at) {
    platform::InputQueue::PointerDown(at);
    platform::InputQueue::PointerUp(at);
    Frames(1);
  }
  // Idle effects stay children of the pool but are inactive, so the active children are the ones
  // playing.
  std::vector<platform::Vector3> Playing() const {
    std::vector<platform::Vector3> out;
    for (auto& child : pool->Object()->Children())
      if (child->ActiveSelf()) out.push_back(platform::WorldPosition::Get(*child));
    return out;
  }

  platform::Camera* camera = nullptr;
  ParticlePool* pool = nullptr;
  Particles::SetParticlesOnTap* tap = nullptr;
};

TEST_F(TapParticlesTest, TapsPlayPooledEffectsAtTheirPoints) {
  struct Case {
    const char* name;
    int startPoolSize;
    int taps;
    float timeScale;
    size_t playing;
    size_t created;
  };
  // With five in the pool, six taps use the five idle effects and the sixth creates another,
  // giving 6 playing and 6 created. With -3 the pool starts empty, so one tap creates exactly one.
  const Case cases[] = {
      {"one tap from a full pool", 5, 1, 1, 1, 5},
      {"six quick taps grow the pool by one", 5, 6, 1, 6, 6},
      {"stopped time plays nothing", 5, 2, 0, 0, 5},
      {"an empty pool grows on every tap", 0, 2, 1, 2, 2},
      {"a negative size counts as 0", -3, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch();
    Build(c.startPoolSize);
    // Set for each row after Build, so the pool is already filled when time stops and the
    // zero-scale row still has its 5 effects.
    platform::Time::SetTimeScale(c.timeScale);
    std::vector<platform::Vector2> expected;
    for (int i = 0; i < c.taps; ++i) {
      platform::Vector2 at{100.0f + 50 * i, 300.0f + 10 * i};
      Tap(at);
      if (c.timeScale != 0) expected.push_back(at);
    }
    auto playing = Playing();
    EXPECT_EQ(playing.size(), c.playing);
    EXPECT_EQ(pool->CreatedCount(), c.created);
    // Children come in creation order, which is the order the taps took them in here.
    std::sort(playing.begin(), playing.end(), [](auto a, auto b) { return a.x < b.x; });
    // The size check above does not end the test, so the loop goes only as far as the shorter list
    // and cannot run past either one.
    for (size_t i = 0; i < std::min(playing.size(), expected.size()); ++i) {
      EXPECT_NEAR(playing[i].x, expected[i].x, 0.01);
      EXPECT_NEAR(playing[i].y, expected[i].y, 0.01);
      // The camera's depth (-10 by default) plus its near clip distance, along world z.
      EXPECT_NEAR(playing[i].z, camera->z + camera->NearClipPlane(), 0.001);
    }
  }
}

TEST_F(TapParticlesTest, APressHeldOverLaterFramesPlaysOnlyInItsFirstFrame) {
  Build(5);
  platform::InputQueue::PointerDown({200, 200});
  // The pointer stays down for five frames, but only the first counts as a press. Reacting to the
  // held state would start one effect per frame.
  Frames(5);
  platform::InputQueue::PointerUp({200, 200});
  Frames(1);
  EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(TapParticlesTest, AStoppedEffectGoesBackOnceAndIsLastInLine) {
  Build(2);
  Tap({100, 100});
  // The first tap takes the effect that was created first, which is the pool's child 0.
  auto* first = pool->Object()->Child(0)->GetComponent<Particle>();
  ASSERT_TRUE(first->Object()->ActiveSelf());
  EXPECT_EQ(pool->IdleCount(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return !first->Object()->ActiveSelf(); }));
  EXPECT_EQ(pool->IdleCount(), 2u);
  // A second report for an effect already idle must be ignored. Queued twice, it would raise the
  // count to 3 and could later be handed out for two taps at once.
  first->OnParticleSystemStopped();  // reported again
  EXPECT_EQ(pool->IdleCount(), 2u);
  // The untouched effect has waited longer and comes first, then the returned one. Both come from
  // the queue, so the created count stays at 2.
  EXPECT_NE(pool->GetFreeParticle(), first);
  EXPECT_EQ(pool->GetFreeParticle(), first);
  EXPECT_EQ(pool->CreatedCount(), 2u);
}

TEST_F(TapParticlesTest, ATemplateThatNeverReportsItsStopIsNamedOnceAtStart) {
  Build(3, platform::ParticleStopAction::None);
  // One error for the whole pool, although three copies share the faulty template, and the two
  // taps below add no more.
  EXPECT_EQ(Texts("log", "level"), std::vector<std::string>{"error"});
  Tap({10, 10});
  Tap({20, 20});
  EXPECT_EQ(Events("log").size(), 1u);
}

}  // namespace
