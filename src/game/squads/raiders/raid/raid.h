#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/event.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

class Landing;
class Longship;
class ShipGroup;
class ShipLoad;
class VikingReference;
class Wave;

/// The raid of one island: its waves of longships. Generated on the island's first entry and kept
/// for every visit and replay; each play spawns the ships, hidden, and the raid driver begins the
/// waves by the raid's clock. A wipe puts everything back before the first wave.
class Raid : public IslandComponent,
             public IIslandFirstEnter,
             public IIslandPlay,
             public IIslandWipe {
 public:
  REFLECT(Raid, IslandComponent);

  /// The random changes that grow a raid towards its bounty.
  struct RaidModifier {
    static std::vector<std::function<void()>> GetActions(Raid& raid);
    /// Caps the count so that the load's landing still fits the biggest ship; at least 1.
    static void SetLoadCount(Raid& raid, ShipLoad& load, int newCount);
    /// Steps the bounty multiplier through 1 to 5.
    static void ModRaidMultiplier();

    static void DoubleLoad(Raid& raid);
    static void MultiplyOneLoad(Raid& raid);
    static void MultiplyOneGroupLoads(Raid& raid);
    static void MultiplyOneWaveLoads(Raid& raid);
    static void ChangeOneLoad(Raid& raid);
    static void DuplicateOneShip(Raid& raid);
    static void DuplicateOneGroup(Raid& raid);
    static void MirrorOneGroup(Raid& raid);
    static void SwapTwoShips(Raid& raid);
    static void SwapTwoGroups(Raid& raid);
  };

  static constexpr float kNoNextWave = std::numeric_limits<float>::max();
  static float bountyMultiplier;

  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandPlay(Ref<Island> island) override;
  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;

  /// Advances the clock; true when a wave began in this call.
  bool MaybeLaunchWaves();
  void BeginNextWave();

  int bounty() const;
  int numWaves() const { return static_cast<int>(waves.size()); }
  int finalWaveIdx() const { return numWaves() - 1; }
  Ref<Wave> randomWave() const;
  /// The first wave of the stable sort by bounty.
  Ref<Wave> LowestBountyWave() const;

  int GetCurrentWaveIdx() const;
  Ref<Wave> GetCurrentWave() const;
  float GetWaveStartTime(int index) const;
  float GetTimeToNextWave() const;
  /// A raid without waves counts as launched and spawned from the start.
  bool AllWavesLaunched() const;
  bool AllWavesSpawned() const;
  bool AllEnemiesDefeated() const;
  int TotalNumberRaiders() const;
  /// None for a raid without waves.
  Ref<Landing> GetFirstLanding() const;

  void OnDestroy() override;

  Ref<SceneObject> landingContainer;
  std::vector<Ref<Wave>> waves;
  int waveIndex = 0;
  float timer = 0;  ///< Raid-clock seconds.
  Event<int> OnBeginWave;
  std::vector<Ref<VikingReference>> possibleAgents;
  /// The ships of a level whose node names none, by ascending area.
  std::vector<Ref<Longship>> defaultShips;

 private:
  Routine<GenInfo> Generate(Ref<Island> island);
};

}  // namespace skerwind
