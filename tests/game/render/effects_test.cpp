/*
 * Checks the short-lived effects of a level: reusable effects that are copied once and then moved,
 * the dust whose puffs share one mesh, the manager that makes the common effects while loading,
 * and debris that vanishes in the sea. Most tests call the components' own steps by hand, such as
 * awaking, late update or a setup routine stepped one yield at a time, so that they can look at
 * the state between two steps. The debris test runs whole frames of the world instead.
 */
#include <gmock/gmock.h>

#include <map>

#include "engine/content/assets.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/particles/particle_system.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/effects/debris.h"
#include "game/render/effects/dust_particles.h"
#include "game/render/effects/reusable_effect.h"
#include "game/render/effects/reusable_effect_manager.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// Counts the plays that reach it, as a sprite stamp would take them.
class CountingStamp : public Component, public ReusableEffect::INavPosEffect {
 public:
  REFLECT(CountingStamp, Component);
  void PlayAt(NavPos) override { ++plays; }
  int plays = 0;
};

DECLARE(CountingStamp) {}

class Effects : public test::EngineTest {};

TEST_F(Effects, AnEffectIsMadeOnceAndMovedToEachPlay) {
  const Ref<ReusableEffect> effect = SceneObject::Create("Hit")->AddComponent<ReusableEffect>();
  const Ref<SceneObject> child = SceneObject::Create("Puff", effect->transform);
  // Set on the original so that the copy, found not looping below, shows that making it switched
  // this off.
  child->AddComponent<ParticleSystem>()->looping = true;
  child->AddComponent<CountingStamp>();

  const Ref<ReusableEffect> first = effect->PlayAt(Vec3(1, 2, 3), Vec3(0, 1, 0));
  const Ref<ReusableEffect> second = effect->PlayAt(Vec3(4, 0, 0));
  EXPECT_EQ(first, second);
  // The original stays a template: what plays is its copy, kept in `instance`.
  EXPECT_NE(first, effect);
  EXPECT_EQ(effect->instance, first);
  EXPECT_EQ(first->transform->Position(), Vec3(4, 0, 0));
  EXPECT_EQ(first->plays, 2);
  // The copy's particles play on each play and never by themselves.
  const Ref<ParticleSystem> system = first->GetComponentInChildren<ParticleSystem>();
  EXPECT_FALSE(system->looping);
  EXPECT_FALSE(system->playOnEnable);
  EXPECT_TRUE(system->IsEmitting());
  // Only a play on the mesh hands its place to the stamps.
  const Ref<CountingStamp> stamp = first->GetComponentInChildren<CountingStamp>();
  EXPECT_EQ(stamp->plays, 0);
  // The mesh is one triangle whose build runs in steps; it has to be finished before a position on
  // it can be made. The point (0.5, 0.5) lies inside, as its x and z add up to less than 2.
  const Ref<NavigationMesh> mesh = SceneObject::Create("Field")->AddComponent<NavigationMesh>();
  auto build =
      mesh->Setup({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}}, {0, 1, 2}, [](Vec3, Vec3) { return true; });
  while (build.Step()) ASSERT_FALSE(build.Current().IsBroken());
  const NavPos at(*mesh, Vec3(0.5f, 0, 0.5f), false, 1);
  effect->PlayAt(at, Quat(1, 0, 0, 0), Vec3(1));
  EXPECT_EQ(stamp->plays, 1);
  EXPECT_EQ(first->transform->Position(), at.Pos());
}

// Each third spawn goes to the upper half, from slot 128 on, and the two after it to the lower
// half. Spawn 193 is the second of its three (193 = 3 * 64 + 1) and would take lower slot 2 * 64 =
// 128, one past the end, so it wraps to 0. Spawn 384 wraps the upper half in the same way, back to
// 128.
TEST_F(Effects, DustFillsTwoHalvesInTurnAndOverwritesTheOldest) {
  std::vector<int> first;
  for (int i = 0; i < 9; ++i) first.push_back(DustParticles::GetVertIndexFromIndex(i));
  EXPECT_EQ(first, (std::vector<int>{128, 0, 1, 129, 2, 3, 130, 4, 5}));
  EXPECT_EQ(DustParticles::GetVertIndexFromIndex(384), 128);
  EXPECT_EQ(DustParticles::GetVertIndexFromIndex(193), 0);

  const Ref<DustParticles> dust = SceneObject::Create("Dust")->AddComponent<DustParticles>();
  dust->OnAwake({});
  EXPECT_EQ(dust->TangentOf(128).w, DustParticles::kDead);
  dust->SpawnParticles(Vec3(1, 0, 1), Vec3(0, 1, 0));
  // A new puff carries its second argument in the tangent's x, y and z, and 0 in w, where a dead
  // one holds kDead.
  EXPECT_EQ(dust->TangentOf(128), Vec4(0, 1, 0, 0));
  dust->Clear();
  EXPECT_EQ(dust->Index(), 0);
  EXPECT_EQ(dust->TangentOf(128).w, DustParticles::kDead);
}

TEST_F(Effects, TheDustMeshHoldsEveryPuffAfterAFewSpawnsOrMany) {
  const Ref<SceneObject> object = SceneObject::Create("Dust");
  const Ref<MeshFilter> filter = object->AddComponent<MeshFilter>();
  const Ref<DustParticles> dust = object->AddComponent<DustParticles>();
  dust->OnAwake({});
  ASSERT_TRUE(filter->mesh);
  const Mesh& mesh = *filter->mesh;
  // Maps a slot to the last spawn that took it, so that overwritten puffs are not expected any
  // more: spawn 193 replaces spawn 1 in slot 0.
  std::map<int, int> lastInSlot;
  // A few in a frame, then more than a frame writes one by one, then a wrap past the oldest.
  for (const int spawns : {3, 40, 300}) {
    // The rounds go on from each other: spawns 0 to 2, 3 to 42 and 43 to 342.
    const int from = dust->Index();
    for (int i = from; i < from + spawns; ++i) {
      // The spawn's number is its x, so a vertex tells which puff it belongs to.
      dust->SpawnParticles(Vec3(i, 0, 1), Vec3(0, 1, 0));
      lastInSlot[DustParticles::GetVertIndexFromIndex(i)] = i;
    }
    const uint32_t version = mesh.Version();
    dust->LateUpdate();
    EXPECT_NE(mesh.Version(), version);
    for (const auto& [slot, i] : lastInSlot) {
      // A puff is a quad of four vertices in a row: slot 128 has vertices 512 to 515.
      for (int v = 4 * slot; v < 4 * slot + 4; ++v) {
        ASSERT_EQ(mesh.Tangents().at(v), dust->TangentOf(slot)) << "puff " << i;
        ASSERT_EQ(mesh.Vertices().at(v), Vec3(i, 0, 1)) << "puff " << i;
      }
    }
  }
  // Clearing reaches the mesh at once, without a late update.
  dust->Clear();
  EXPECT_EQ(mesh.Tangents().at(0).w, DustParticles::kDead);
}

TEST_F(Effects, TheManagerMakesEachCommonEffectOnceBehindTheFirstLoading) {
  const Ref<ReusableEffectManager> manager =
      SceneObject::Create("Effects")->AddComponent<ReusableEffectManager>();
  for (const char* name : {"Hit", "Clash"})
    manager->particles.push_back(SceneObject::Create(name)->AddComponent<ReusableParticle>());

  auto setup = manager->OnSetupRoutine({});
  ASSERT_TRUE(setup.Step());
  ASSERT_TRUE(manager->particleContainer);
  EXPECT_EQ(manager->particleContainer->sceneObject->Name(), "Particles");
  EXPECT_TRUE(manager->particles[0]->instance);  // One a step.
  EXPECT_FALSE(manager->particles[1]->instance);
  while (setup.Step()) {
  }
  const Ref<ReusableEffect> clash = manager->particles[1]->instance;
  ASSERT_TRUE(clash);
  EXPECT_EQ(clash->transform->Parent(), manager->particleContainer);

  // A later level finds them made.
  auto again = manager->OnSetupRoutine({});
  // Running the routine again must neither replace the copies nor add more to the container.
  while (again.Step()) {
  }
  EXPECT_EQ(manager->particles[1]->instance, clash);
  EXPECT_EQ(manager->particleContainer->ChildCount(), 2);
}

TEST_F(Effects, DebrisThatFallsIntoTheSeaIsGone) {
  // The limit lies between the two heights: at -0.1 the chip outlives a frame, at -0.11 the frame
  // destroys it and the reference turns false.
  const Ref<Debris> chip = SceneObject::Create("Chip")->AddComponent<Debris>();
  chip->transform->SetPosition(Vec3(0, -0.1f, 0));
  World::RunFrame(1.0f / 30);
  ASSERT_TRUE(chip);
  chip->transform->SetPosition(Vec3(0, -0.11f, 0));
  World::RunFrame(1.0f / 30);
  EXPECT_FALSE(chip);
}

}  // namespace
}  // namespace skerwind
