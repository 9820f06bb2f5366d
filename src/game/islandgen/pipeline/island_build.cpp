#include "game/islandgen/pipeline/island_build.h"

#include "game/campaign/level_node.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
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

std::vector<HouseState> HousesOf(const Island& island) {
  // The village's records carry each house's coins and footprint, in the village's order, which
  // is the order in which saved records are applied again.
  if (island.village) return island.village->HouseStates();
  // Without a village, the houses copied from the modules, each worth its coins.
  std::vector<HouseState> houses;
  for (const Ref<House>& house : island.GetComponentsInChildren<House>(Inactive::Include)) {
    houses.push_back({.value = static_cast<uint8_t>(std::clamp(house->coinCount, 0, 255))});
  }
  return houses;
}

void Install() { IslandGenerator::islandSetup = Build; }

}  // namespace skerwind::IslandBuild
