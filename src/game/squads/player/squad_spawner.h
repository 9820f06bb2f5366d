#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/level_hooks.h"

namespace skerwind {

class EnglishSquad;
class HeroDefinition;
class ISquadLevel;
class NavSpot;

/// Deploys the player's squads as a level begins: ranks the island's nav spots, lays the best out
/// in a line or a block for three or four squads, and builds one squad a hero over several
/// frames, a fixed time apart.
class SquadSpawner : public Component,
                     public LevelHooks::IAwake,
                     public LevelHooks::ISetupIsland,
                     public LevelHooks::IWipeIsland {
 public:
  REFLECT(SquadSpawner, Component);

  /// Wall time a frame that building squads may take.
  static constexpr float kBudgetMilliseconds = 3;

  using ScoredSpot = std::pair<Ref<NavSpot>, float>;

  void SpawnEnglishSquads(const std::vector<std::shared_ptr<HeroDefinition>>& heroes);
  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  /// The score of one spot: high, inland, central, facing out and near the houses' doors.
  static float ScoreSpot(const NavSpot& spot, const Island& island);
  /// Puts a line of three or a block of four at the front of a ranked list, when one fits.
  static void LayOutGroup(std::vector<ScoredSpot>& ranked, int numSquads);

  float initialDelay = 0.5f;  ///< Seconds from the ranking to the first squad.
  float secondaryDelay = 5;   ///< Least seconds from one squad's start to the next's.
  SoundEventReference squadSpawn{"UI/InGame/SquadSpawn"};
  SoundEventReference beginDeployVeteran{"Mus/VeteranMusic"};
  SoundEventReference beginDeployElite{"Mus/EliteMusic"};
  SoundEventReference endDeploy{"Mus/Ready"};
  Ref<IslandGameplayManager> manager;
  Ref<Island> island;
  std::vector<ScoredSpot> spawnSpots;
  std::vector<Ref<NavSpot>> bannedNavSpots;
  Event<Ref<EnglishSquad>> onSquadSpawned;

 private:
  Routine<bool> SpawnRoutine(std::vector<std::shared_ptr<HeroDefinition>> heroes);
  Routine<bool> SpawnEnglishSquad(std::shared_ptr<HeroDefinition> heroDef, Ref<NavSpot> navSpot);
  Routine<> SelectNavSpots(int numSquads);
  ISquadLevel* Level() const;
};

}  // namespace skerwind
