#pragma once

#include <string>

#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"
#include "game/units/agent_updater.h"
#include "support/engine_test.h"

namespace skerwind::test {

/// A walled field of `width` x `depth` unit squares, both sides with their presence fields, and
/// the unit loop running. `MakeField` may tilt it along x by `slope`, and make a deck of it.
class UnitTest : public ::test::EngineTest {
 protected:
  void MakeField(int width = 8, int depth = 4, float slope = 0, bool island = true);
  /// A squad of `count` units of the template `kind` around `at`, spawned.
  Ref<Squad> MakeSquad(const Ref<Faction>& side, const std::string& kind, int count, Vec3 at);
  /// Runs frames until one side has nobody alive or `seconds` pass; the seconds it took.
  float FightUntilOneSideFalls(float seconds);
  static int Living(const Ref<Faction>& side);

  void TearDown() override;

  Ref<NavigationMesh> mesh;
  Ref<Faction> english;
  Ref<Faction> vikings;
  Ref<AgentUpdater> updater;
};

}  // namespace skerwind::test
