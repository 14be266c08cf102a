// Particle bursts: lifetime, the stop notification to the object, scaled time, and the camera and
// world positions that place effects on the screen.
#include <gtest/gtest.h>

#include "platform/core/scene_loader.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/world_position.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using nlohmann::json;

// Loads canvas scenes holding a particle effect, runs bursts by frames or by a direct Step, and
// checks particles, events and stop notifications. StopListener sits on the same object as the
// effect and counts the notifications; the fixture registers it by name so that scene JSON can
// create it. Load must run before Listener() or fx is used, since it sets fx to the object just
// built. Further tests cover camera conversion, world positions under a scaled canvas, and how
// seeds decide a burst.
class StopListener : public platform::Component, public platform::IParticleSystemStopped {
 public:
  void OnParticleSystemStopped() override {
    ++stops;
    // Handlers commonly switch their object off here (back to a pool).
    if (switchOff) Object()->SetActive(false);
  }
  int stops = 0;
  bool switchOff = false;
};

class ParticleTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    platform::TypeRegistry::Instance().Register<StopListener>("Tests.StopListener");
  }
  void TearDown() override {
    // The time scale is static, so a test that stops early while it is 0 would otherwise freeze
    // the next one.
    platform::Time::SetTimeScale(1);
    AppFixture::TearDown();
  }

  platform::ParticleEffect* Load(json fields, bool listener = true) {
    json components = {{{"type", "ParticleEffect"}, {"fields", fields}}};
    if (listener) components.push_back({{"type", "Tests.StopListener"}});
    json object = {{"name", "Fx"}, {"components", components}};
    json canvas = {{"name", "Canvas"},
                   {"components", json::array({{{"type", "Canvas"}}})},
                   {"children", json::array({object})}};
    json scene = {{"format", 1}, {"objects", json::array({canvas})}};
    platform::SceneLoader::LoadJson(scene, "fx", runtime->GetScene());
    fx = runtime->GetScene().Find("/Canvas/Fx");
    return fx->GetComponent<platform::ParticleEffect>();
  }
  StopListener* Listener() { return fx->GetComponent<StopListener>(); }

  // Points into the current runtime's scene; replacing the runtime leaves it stale until the next
  // Load.
  platform::ScreenObject* fx = nullptr;
};

TEST_F(ParticleTest, ABurstLivesItsLifetimeThenStopsAndTellsItsObjectOnce) {
  auto* effect =
      Load({{"count", 8}, {"lifetime", 0.5}, {"randomness", 0}, {"stopAction", "Callback"}});
  Frames(1);
  effect->Play();
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(effect->Particles().size(), 8u);
  Frames(20);  // a third of a second at 60 fps
  EXPECT_TRUE(effect->IsPlaying());
  for (auto& p : effect->Particles()) EXPECT_GT(p.position.Length(), 0) << "they fly out";
  // Forty frames since Play make about 0.67 seconds, past the lifetime of 0.5.
  Frames(20);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_TRUE(effect->Particles().empty());
  EXPECT_EQ(Listener()->stops, 1);
  // A finished burst must stay finished: more frames bring no second notification.
  Frames(30);
  EXPECT_EQ(Listener()->stops, 1);

  auto particles = Events("particle");
  ASSERT_EQ(particles.size(), 2u);
  EXPECT_EQ(particles[0]["what"], "play");
  EXPECT_EQ(particles[0]["object"], "/Canvas/Fx");
  EXPECT_EQ(particles[1]["what"], "stop");
}

TEST_F(ParticleTest, StopActionsAndPlayingWhileABurstRuns) {
  // Only "Callback" reaches the listener; "Disable" switches the object off without telling it.
  struct Case {
    const char* action;
    int stops;
    bool activeAfter;
  } cases[] = {{"None", 0, true}, {"Callback", 1, true}, {"Disable", 0, false}};
  for (const auto& c : cases) {
    // A new runtime gives each action a scene of its own, so /Canvas/Fx names the object just
    // loaded.
    runtime = std::make_unique<platform::Runtime>(*clock);
    auto* effect = Load({{"count", 3}, {"lifetime", 0.1}, {"stopAction", c.action}});
    effect->Play();
    effect->Play();  // ignored: the burst is under way
    // A second burst on top of the first would make this 6.
    EXPECT_EQ(effect->Particles().size(), 3u);
    // Steps the effect directly by one second, ten times its lifetime, without running frames.
    effect->Step(1);
    EXPECT_FALSE(effect->IsPlaying()) << c.action;
    EXPECT_EQ(Listener()->stops, c.stops) << c.action;
    EXPECT_EQ(fx->ActiveSelf(), c.activeAfter) << c.action;
  }
}

TEST_F(ParticleTest, SwitchingTheObjectOffClearsTheBurstWithoutAStop) {
  auto* effect = Load({{"count", 4}, {"stopAction", "Callback"}});
  effect->Play();
  fx->SetActive(false);
  EXPECT_TRUE(effect->Particles().empty());
  EXPECT_FALSE(effect->IsPlaying());
  // Being cut short does not count as a stop, even with the "Callback" action.
  EXPECT_EQ(Listener()->stops, 0);
  effect->Play();
  EXPECT_FALSE(effect->IsPlaying()) << "an object that is off does not play";
  fx->SetActive(true);
  effect->Play();
  EXPECT_TRUE(effect->IsPlaying()) << "played again after being switched on";
}

TEST_F(ParticleTest, PlayOnAwakeStartsWithTheObjectAndAHandlerMaySwitchItOff) {
  auto* effect =
      Load({{"count", 2}, {"lifetime", 0.05}, {"playOnAwake", true}, {"stopAction", "Callback"}});
  EXPECT_TRUE(effect->IsPlaying());
  // The handler switches off its own object from inside the notification, so the effect must cope
  // with being deactivated while it reports its stop.
  Listener()->switchOff = true;
  Frames(10);
  EXPECT_EQ(Listener()->stops, 1);
  EXPECT_FALSE(fx->ActiveSelf());
  fx->SetActive(true);
  EXPECT_TRUE(effect->IsPlaying()) << "each switch-on plays again";
}

TEST_F(ParticleTest, ScaledTimeZeroHoldsTheBurstUnlessItRunsOnRealTime) {
  for (bool unscaled : {false, true}) {
    runtime = std::make_unique<platform::Runtime>(*clock);
    auto* effect = Load({{"count", 2}, {"lifetime", 0.2}, {"useUnscaledTime", unscaled}});
    Frames(1);
    effect->Play();
    platform::Time::SetTimeScale(0);
    // One second of real frames, five times the lifetime: on scaled time the burst does not age,
    // on real time it ends.
    Frames(60);
    EXPECT_EQ(effect->IsPlaying(), !unscaled) << "unscaled " << unscaled;
    // Restored inside the loop because the second pass starts in the same test, before TearDown.
    platform::Time::SetTimeScale(1);
  }
}

TEST_F(ParticleTest, TheCameraTurnsAScreenPointIntoAWorldPointInFrontOfIt) {
  platform::Camera camera;
  camera.z = -10;
  camera.nearClipPlane = 0.3f;
  // A screen z of 0 lands on the camera's own plane at -10; moving forward by the near distance of
  // 0.3 gives -9.7. x and y pass through unchanged.
  platform::Vector3 world = camera.ScreenToWorldPoint({120, 340, 0}) +
                            platform::Vector3::Forward() * camera.NearClipPlane();
  EXPECT_FLOAT_EQ(world.x, 120);
  EXPECT_FLOAT_EQ(world.y, 340);
  EXPECT_FLOAT_EQ(world.z, -9.7f);
  platform::Vector3 back = camera.WorldToScreenPoint(world);
  // Screen z is the distance from the camera, -9.7 + 10; the float subtraction leaves a small
  // error, hence the tolerance.
  EXPECT_NEAR(back.z, 0.3f, 1e-5);
  EXPECT_EQ(back.XY(), (platform::Vector2{120, 340}));
}

TEST_F(ParticleTest, SettingAWorldPositionPutsThePivotThereThroughTheCanvasScale) {
  // Half the reference resolution: one UI unit is half a pixel.
  platform::Screen::SetSize(540, 960);
  json scene = {{"format", 1},
                {"objects",
                 {{{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}}}},
                   {"children",
                    {{{"name", "Panel"},
                      {"rect", {{"anchoredPosition", {100, -200}}, {"sizeDelta", {400, 400}}}},
                      {"children",
                       {{{"name", "Fx"},
                         {"rect", {{"pivot", {0.25, 0.75}}, {"sizeDelta", {40, 40}}}},
                         {"components", {{{"type", "ParticleEffect"}}}}}}}}}}}}}};
  platform::SceneLoader::LoadJson(scene, "fx", runtime->GetScene());
  auto* object = runtime->GetScene().Find("/Canvas/Panel/Fx");
  for (platform::Vector3 to :
       {platform::Vector3{100, 200, -9.7f}, {0, 0, 0}, {539.5f, 12.25f, 3}}) {
    platform::WorldPosition::Set(*object, to);
    platform::Rect r = platform::RectTransforms::WorldRect(*object);
    // The pivot is a fraction of the scaled size. For the first target, 40 units become 20 pixels,
    // so the rectangle starts at x = 100 - 5 = 95 and y = 200 - 15 = 185.
    EXPECT_NEAR(r.x + r.width * 0.25f, to.x, 1e-3);
    EXPECT_NEAR(r.y + r.height * 0.75f, to.y, 1e-3);
    EXPECT_NEAR(r.width, 20, 1e-3) << "size unchanged";
    platform::Vector3 got = platform::WorldPosition::Get(*object);
    EXPECT_NEAR(got.x, to.x, 1e-3);
    EXPECT_NEAR(got.y, to.y, 1e-3);
    // z takes no part in the canvas scaling and must come back exactly.
    EXPECT_EQ(got.z, to.z);
  }
  object->GetComponent<platform::ParticleEffect>()->Play();
  auto play = Events("particle").back();
  // The play event reports the position set last in the loop, depth included.
  EXPECT_NEAR(play["position"][0].get<double>(), 539.5, 1e-3);
  EXPECT_NEAR(play["position"][2].get<double>(), 3, 1e-6);
}

}  // namespace

namespace {

// A burst's starting velocities.
std::vector<float> Burst(platform::ParticleEffect* effect) {
  // Play creates the particles at once, so the velocities are read before any step can change
  // them.
  effect->Play();
  std::vector<float> out;
  for (auto& p : effect->Particles()) {
    out.push_back(p.velocity.x);
    out.push_back(p.velocity.y);
  }
  return out;
}

}  // namespace

TEST_F(ParticleTest, BurstsWithoutAnOwnSeedFollowTheRunsSeedAndAnOwnSeedRepeats) {
  struct Case {
    uint32_t ownSeed;
    uint64_t runSeedA, runSeedB;
    bool same;
  };
  const Case cases[] = {
      {0, 42, 42, true},   // the run's seed replays the bursts
      {0, 42, 43, false},  // another run seed, other bursts
      {7, 42, 43, true},   // an own seed ignores the run's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ownSeed) + " " + std::to_string(c.runSeedA) + "/" +
                 std::to_string(c.runSeedB));
    std::vector<float> bursts[2];
    uint64_t seeds[2] = {c.runSeedA, c.runSeedB};
    for (int i = 0; i < 2; ++i) {
      // Rebuilds the whole fixture so both runs start from the same state. The first TearDown
      // closes the SetUp that gtest ran, and gtest's own TearDown closes the last SetUp here.
      TearDown();
      SetUp();
      // Seeded before the burst draws its numbers; a seed field of 0 means the effect has none of
      // its own.
      runtime->GetRandom().Seed(seeds[i]);
      auto* effect = Load({{"count", 6}, {"randomness", 1}, {"seed", c.ownSeed}}, false);
      Frames(1);
      bursts[i] = Burst(effect);
      // Six particles with an x and a y each.
      ASSERT_EQ(bursts[i].size(), 12u);
    }
    // Exact float equality is intended: the same seed must give the same velocities to the bit.
    EXPECT_EQ(bursts[0] == bursts[1], c.same);
  }
}
