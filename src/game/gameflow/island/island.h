#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/random.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"

namespace engine {
class SceneLoad;
}

namespace skerwind {

class AoBaker;
class Beaches;
class Faction;
class Fog;
class IslandSpriter;
class LevelNode;
class MeshPool;
class ModuleContainer;
class MultiWave;
class NavigationManager;
class NavigationMesh;
class NavSpotter;
class Painter;
class Raid;
class SavedWave;
class TexturePool;
class VavuvOpace;
class Village;
class Wind;

/// The root of a level's island. It does not know the components that build, draw, populate and
/// run it: it finds them below itself and drives them through the island hooks, one list for each
/// moment of its life. Built islands stay switched off until they are entered.
class Island : public Component {
 public:
  REFLECT(Island, Component);

  enum class State { Created, Processing, Idle, Playing };

  /// Entry slices end at the first step after this much work, so the loading screen stays alive.
  static constexpr int kEnterSliceMilliseconds = 16;
  /// Entering and playing draw from the global random stream seeded by the campaign and the
  /// level alone: the campaign's seed plus the level's index times one of these.
  static constexpr uint32_t kEnterSeedFactor = 98765;
  static constexpr uint32_t kPlaySeedFactor = 7652132;

  /// Run by the island generator in its time slices, from the solver's finished layout: wakes the
  /// components, runs every processor, collects the other hooks and switches the island off.
  Routine<GenInfo> SetupRoutine(Ref<LevelNode> node, std::shared_ptr<MultiWave> multiWave);
  /// Run a step a frame inside a loading phase: holds back the building of other islands, switches
  /// this one on and enters it in slices of 16 ms under the level's own random stream, then yields
  /// the load of the level's scene (none when it has none).
  Routine<std::shared_ptr<SceneLoad>> EnterIslandLoading();
  /// First-entry hooks on the first entry only, then the entry hooks.
  Routine<GenInfo> EnterIsland();
  /// Makes the run container and runs the play hooks under the level's play seed.
  Routine<GenInfo> PlayIsland();
  Routine<GenInfo> ResetIsland();
  /// Runs the wipe hooks, then destroys all that one run of the level spawned.
  Routine<GenInfo> WipeIsland();
  /// Runs the leave hooks, switches the island off and lets background building go on.
  Routine<GenInfo> LeaveIsland();
  /// Runs the destroy hooks on what is below the island now, then destroys its object.
  void DestroyIsland();
  /// Destroys the island's object at once, without hooks.
  void SelfDestruct();

  /// The seed of the global random stream for this island's level, for one of the factors.
  int LevelSeed(uint32_t factor) const;

  Ref<NavigationMesh> navMesh() const;
  /// The campaign's pool; the island must belong to a level of a campaign.
  Ref<TexturePool> texturePool() const;
  /// The campaign's pool, or none when the island has no level or the level no campaign.
  Ref<MeshPool> meshPool() const;

  void OnDestroy() override;

  State state = State::Created;
  bool generated = false;
  bool hasBeenEnteredBefore = false;
  Vec3 size{8, 4, 8};
  Ref<LevelNode> levelNode;
  std::shared_ptr<SavedWave> savedWave;

  Ref<Faction> english;
  Ref<Faction> vikings;
  Ref<NavigationManager> navManager;
  Ref<Beaches> beaches;
  Ref<Painter> painter;
  Ref<AoBaker> aoBaker;
  Ref<Fog> fog;
  Ref<NavSpotter> navSpotter;
  Ref<IslandSpriter> spriter;
  Ref<ModuleContainer> moduleContainer;
  Ref<Village> village;
  Ref<VavuvOpace> vavuvOpace;
  Ref<Raid> raid;
  Ref<Wind> wind;
  Ref<Transform> runContainer;

  std::vector<Ref<IslandComponent>> islandComponents;
  std::vector<Ref<IIslandAwake>> awakers;
  std::vector<Ref<IIslandProcessor>> processors;
  std::vector<Ref<IIslandEnter>> enterers;
  std::vector<Ref<IIslandFirstEnter>> firstEnterers;
  std::vector<Ref<IIslandPlay>> islandPlayers;
  std::vector<Ref<IIslandWipe>> islandWipers;
  std::vector<Ref<IIslandReset>> islandResetters;
  std::vector<Ref<IIslandLeave>> islandLeavers;

 private:
  /// Runs each hook's routine to its end in turn, yielding what every step yielded.
  template <class Hook>
  Routine<GenInfo> RunHooks(std::vector<Ref<Hook>> hooks,
                            Routine<GenInfo> (Hook::*hook)(Ref<Island>));

  /// The stream's state between the slices of an entry.
  Random::State enterRandomState{};
};

}  // namespace skerwind
