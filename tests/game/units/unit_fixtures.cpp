/*
 * Builds the small world that the unit tests fight in and takes it down again. `MakeField` has to
 * come first, as it sets the mesh, the two sides and the updater that the other methods use.
 * Squads are then spawned onto the mesh, and time passes by running frames while the updater's
 * worker is on.
 */
#include "unit_fixtures.h"

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "game/foundation/pools/pool_manager.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/units/ragdoller.h"

namespace skerwind::test {

void UnitTest::MakeField(int width, int depth, float slope, bool island) {
  mesh = SceneObject::Create("Field")->AddComponent<NavigationMesh>();
  std::vector<Vec3> positions;
  std::vector<int> indices;
  for (int z = 0; z <= depth; ++z) {
    for (int x = 0; x <= width; ++x)
      positions.emplace_back(x, NavigationMesh::kAuthoredLift + slope * static_cast<float>(x), z);
  }
  const int row = width + 1;
  for (int z = 0; z < depth; ++z) {
    for (int x = 0; x < width; ++x) {
      // The square's lowest corner; its two triangles share the diagonal from `a` to `a + row +
      // 1`. With a width of 8 a row has 9 vertices, so the square at x = 1, z = 1 gives (10, 19,
      // 20) and (10, 20, 11).
      const int a = z * row + x;
      indices.insert(indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
    }
  }
  GroundProbe probe;
  if (island) probe = [](Vec3, Vec3) { return true; };
  auto build = mesh->Setup(positions, indices, probe);
  while (build.Step()) ASSERT_FALSE(build.Current().IsBroken());
  NavigationMesh::SetInstance(mesh);
  const Ref<SceneObject> loop = Instantiate(Assets::Template<SceneObject>("UnitLoop"));
  const auto sides = loop->GetComponentsInChildren<Faction>();
  english = sides.at(0);
  vikings = sides.at(1);
  for (const Ref<Faction>& side : sides) {
    // Copied by value into the lambda below, which outlives this pass of the loop.
    const Ref<Faction> other = side->enemy;
    side->presenceObj->islandPlaying = [] { return true; };
    side->presenceObj->enemyHasAgents = [other] { return other && !other->agents.empty(); };
    side->presenceObj->OnIslandFirstEnter(*mesh);
    side->presenceObj->OnIslandPlay();
  }
  updater = loop->GetComponent<AgentUpdater>();
  // The pools that a level's manager wakes, for the balls that carry thrown units.
  SceneObject::Create("Pools")->AddComponent<PoolManager>()->OnAwake({});
  if (const Ref<Ragdoll> ragdoll = PrefabManager::Instance()->ragdoll) ragdoll->Initialize();
  updater->BeginThread();
}

Ref<Squad> UnitTest::MakeSquad(const Ref<Faction>& side, const std::string& kind, int count,
                               Vec3 at) {
  const NavPos spot(*mesh, at, false, 1);
  const Ref<Squad> squad = Assets::Template<Squad>("UnitSquad")->SpawnGetFromPrefab(spot, side, {});
  for (int i = 0; i < count; ++i) {
    // Rows of three, a quarter unit apart: man 4 stands at (0.25, 0, 0.25) from `at`.
    const Vec3 offset(0.25f * static_cast<float>(i % 3), 0, 0.25f * static_cast<float>(i / 3));
    squad->CreateAgent(Assets::Template<Agent>(kind), NavPos(*mesh, at + offset, false, 1));
  }
  // Walks a copy, so that a change to the squad's list during `Spawn` can't upset the loop.
  for (const Ref<Agent>& agent : std::vector(squad->agents)) agent->Spawn();
  return squad;
}

int UnitTest::Living(const Ref<Faction>& side) {
  int living = 0;
  // An empty reference in the list counts as nobody.
  for (const Ref<Agent>& agent : side->agents) living += agent && !agent->IsDead();
  return living;
}

float UnitTest::FightUntilOneSideFalls(float seconds) {
  float passed = 0;
  // Counts game time by the frame, not the clock. If a side has nobody alive at the start, no
  // frame runs and the result is 0.
  while (passed < seconds && Living(english) > 0 && Living(vikings) > 0) {
    RunFrames();
    passed += kFrame;
  }
  return passed;
}

void UnitTest::TearDown() {
  // The worker stops before the sides are wiped, so it doesn't run while their units go.
  if (updater) updater->EndThread();
  for (const Ref<Faction>& side : {english, vikings}) {
    // The sides are still null if `MakeField` was not called or gave up at a failed assertion.
    if (!side) continue;
    side->presenceObj->OnIslandWipe();
    side->OnIslandWipe({}).Finish();
  }
  if (const Ref<Ragdoll> ragdoll = PrefabManager::Instance()->ragdoll) ragdoll->Clear();
  RunFrames();
}

}  // namespace skerwind::test
