#include "game/islandgen/pipeline/island_build.h"

#include "game/campaign/level_node.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/islandgen/solver/multi_wave.h"

namespace skerwind::IslandBuild {

Routine<GenInfo> Build(IslandProxy& proxy, Transform& container) {
  const Ref<LevelNode> level = proxy.levelNode();
  const std::shared_ptr<MultiWave> wave = proxy.multiwave;
  const Ref<Island> island = proxy.CreateIsland(container);
  // The copy takes the slice's time.
  co_yield {"Instantiate Island", GenInfo::Mode::forceInterrupt};
  Routine<GenInfo> setup = island->SetupRoutine(level, wave);
  while (setup.Step()) co_yield setup.Current();
  if (!island) {
    co_yield {"The island went while it was built", GenInfo::Mode::broken};
    co_return;
  }
  proxy.builtHouses = HousesOf(*island);
}

std::vector<HouseState> HousesOf(const Island&) {
  // Houses stand in the village, which keeps their order; an island without one has none.
  return {};
}

void Install() { IslandGenerator::islandSetup = Build; }

}  // namespace skerwind::IslandBuild
