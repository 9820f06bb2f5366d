#include "engine/particles/particle_system.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/drawing_test.h"
#include "support/near.h"

namespace engine {
namespace {

struct Particles : ::test::DrawingTest {
  Particles() { system->speed = {}; }

  static void Wait(float seconds) {
    for (int i = 0; i < RoundToInt(seconds * 32); ++i) World::RunFrame(1.0f / 32);
  }

  Ref<ParticleSystem> system = SceneObject::Create()->AddComponent<ParticleSystem>();
};

TEST_F(Particles, EmitsAtItsRateUpToItsLimitAndLeavesTheGamesDiceAlone) {
  system->looping = true;
  system->rate = 8;
  system->lifetime = {100, 100};
  system->maxParticles = 20;
  const Random::State dice = Random::GetState();
  Wait(2);
  EXPECT_EQ(system->Particles().size(), 16u);
  Wait(2);
  EXPECT_EQ(system->Particles().size(), 20u);
  EXPECT_EQ(Random::GetState(), dice);
}

TEST_F(Particles, OneEffectCanBePlayedInTwoPlacesInOneFrame) {
  const auto child =
      SceneObject::Create("Child", system->transform)->AddComponent<ParticleSystem>();
  system->playOnEnable = child->playOnEnable = false;
  child->bursts = {{0, {1, 1}}, {0.5f, {3, 3}}};
  child->speed = {};
  child->size = {0.5f, 0.5f};
  child->startColor.colorKeys = {{0, kRed}};
  for (const float x : {-0.5f, 0.5f}) {
    system->transform->SetPosition({x, 0, 0});
    system->Play();
  }
  AddCamera();
  EXPECT_EQ(ScreenAt(-0.5f) + ScreenAt(0) + ScreenAt(0.5f), "FF0000000000FF0000");
  Wait(0.75f);
  EXPECT_EQ(child->Particles().size(), 5u);
  system->Clear();
  EXPECT_EQ(ScreenAt(0.5f), "000000");
}

TEST_F(Particles, StandsStillInAPauseUnlessAdvancedByHand) {
  system->gravity = 1;
  system->lifetime = {5, 5};
  system->Emit(1);
  Time::SetScale(0);
  Wait(1);
  EXPECT_EQ(system->Particles()[0].position, kZero);
  system->Simulate(1);
  EXPECT_TRUE(::test::Near(system->Particles()[0].velocity, {0, -9.81f, 0}));
}

TEST_F(Particles, ATrailFillsItsPathAndEndsItselfOnceItsParticlesAreGone) {
  system->ratePerDistance = 2;
  system->destroyWhenDone = true;
  Wait(0.25f);
  system->transform->SetPosition({2, 0, 0});
  Wait(0.25f);
  system->Stop();
  ASSERT_EQ(system->Particles().size(), 4u);
  EXPECT_TRUE(::test::Near(system->Particles()[3].position, {0.5f, 0, 0}));
  Wait(0.5f);
  EXPECT_TRUE(system);
  Wait(0.5f);
  EXPECT_FALSE(system);
}

}  // namespace
}  // namespace engine
