#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"

namespace skerwind {

class AoBaker;
class Beaches;
class Faction;
class Fog;
class IslandSpriter;
class LevelNode;
class ModuleContainer;
class MultiWave;
class NavigationManager;
class NavigationMesh;
class NavSpotter;
class Painter;
class Raid;
class SavedWave;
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

  /// Run by the island generator in its time slices, from the solver's finished layout.
  Routine<GenInfo> SetupRoutine(Ref<LevelNode> node, std::shared_ptr<MultiWave> multiWave);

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
};

}  // namespace skerwind
