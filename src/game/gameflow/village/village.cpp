/*
 * Gathers the island's houses, sets them up and keeps count of those still standing. Build takes
 * what it needs from a Site, so it does not touch the island itself; entering or resetting an
 * island then lays the saved states over the built houses. houseCount and fallen move together:
 * fallen has one flag per house, in the order of houses, so that a listed house is counted out
 * once. The houses call back for coverage, soot and their own fall.
 */
#include "game/gameflow/village/village.h"

#include <limits>

#include "game/campaign/checkpoint_house.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/foundation/threads/side_by_side.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/island/painter.h"

namespace skerwind {

DECLARE(Village) {
  FIELDS(houses, timerPerArsonist, torchDamage, houseCount, checkpointHouse, onHouseDestroyed,
         onHouseDestroyedVoid);
}

Village::Site Village::SiteOf(Ref<Island> island) {
  Site site;
  // The generator puts the placed modules' copies below the island; the village's own houses
  // are found only once, on the build, before any of them has moved below the village.
  site.houseRoot = island->transform;
  if (island->navManager) site.navMesh = island->navManager->navigationMesh;
  if (island->levelNode) site.difficulty = island->levelNode->diffiucltySettings;
  const Ref<VavuvOpace> space =
      island->vavuvOpace ? island->vavuvOpace : island->GetComponentInChildren<VavuvOpace>();
  if (space) {
    site.posOffset = [space](Vec3 at) { return space->GetPosOffset(at); };
    site.addCoverage = [space](const Bounds& box, float weight) {
      space->AddCoverage(box, weight);
    };
  }
  // The painter is looked up when a house falls, since it comes with the island's look.
  site.paintSoot = [island](const Bounds& box) {
    // The island may be gone by the time a house falls.
    if (!island) return;
    const Ref<Painter> painter = island->painter
                                     ? island->painter
                                     : island->GetComponentInChildren<Painter>(Inactive::Include);
    if (painter) painter->Paint(box, Painter::sootColor);
  };
  return site;
}

// Points into the level's own record rather than copying it, so use it at once; null means that
// nothing is saved.
const std::vector<HouseState>* Village::SavedStates(Ref<Island> island) {
  if (!island || !island->levelNode) return nullptr;
  const std::shared_ptr<LevelState>& state = island->levelNode->LevelStateRecord();
  if (!state || !state->houses) return nullptr;
  return &*state->houses;
}

Routine<GenInfo> Village::OnIslandProcess(Ref<Island> island, const SavedWave&) {
  SetIsland(island);
  auto build = Build(SiteOf(island));
  while (build.Step()) co_yield build.Current();
  if (island->levelNode && island->levelNode->islandProxy) {
    island->levelNode->islandProxy->builtHouses = HouseStates();
  }
}

Routine<GenInfo> Village::Build(Site site) {
  // Stored before the houses are set up, since SetupAllButField reports coverage through it.
  addCoverage = std::move(site.addCoverage);
  paintSoot = std::move(site.paintSoot);
  houses =
      site.houseRoot ? site.houseRoot->GetComponentsInChildren<House>() : std::vector<Ref<House>>{};
  houseCount = static_cast<int>(houses.size());
  fallen.assign(houses.size(), false);
  const Ref<NavigationMesh> mesh = site.navMesh;

  for (const Ref<House>& house : houses) {
    const Ref<Transform> t = house->transform;
    // The move comes before Check and set-up, which both work with world positions.
    if (site.posOffset) t->SetPosition(t->Position() + site.posOffset(t->Position()));
    t->SetParent(transform);
    if (!mesh || !house->Check(*mesh)) co_yield {"House broken", GenInfo::Mode::broken};
    // The first one found is kept, also when Build runs again.
    if (!checkpointHouse) {
      if (const auto church = house->GetComponent<CheckpointHouse>()) {
        checkpointHouse = church;
        church->house = house;
      }
    }
  }

  for (int i = 0; i < houseCount; ++i) {
    houses.at(static_cast<size_t>(i))->SetupAllButField(mesh, this);
    co_yield GenInfo("Building house");
  }
  // Each field reads only the finished walkable mesh, so they are made side by side.
  std::vector<House*> building;
  for (const Ref<House>& house : houses) {
    if (house) building.push_back(house.Get());
  }
  SideBySide(building.size(), 1, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) building[i]->MakeDistanceField();
  });

  // Houses read both values from the village as they use them, so setting them after set-up is
  // early enough.
  if (site.difficulty) {
    torchDamage = site.difficulty->torchDamage;
    timerPerArsonist = site.difficulty->timerPerArsonist;
  }
  co_yield GetProcessMessage();
}

// Matched by position, so states must be in the order of houses, as HouseStates writes them. With
// five houses and two pillaged, houseCount ends at 3. Houses beyond the end of a shorter list keep
// their coins and count as standing.
void Village::ApplyHouseStates(const std::vector<HouseState>& states) {
  houseCount = static_cast<int>(houses.size());
  fallen.assign(houses.size(), false);
  for (size_t i = 0; i < houses.size() && i < states.size(); ++i) {
    const HouseState& state = states[i];
    houses[i]->coinCount = state.AvailableCoins();
    if (state.condition == HouseState::Condition::Pillaged) {
      houses[i]->StartLevelPillaged();
      // A ruin is nothing left to burn: the raiders must not wait for it.
      fallen[i] = true;
      --houseCount;
    }
  }
}

Routine<GenInfo> Village::OnIslandEnter(Ref<Island> island) {
  current = this;
  // With no saved states, coins and counts stay as they were.
  if (const auto* states = SavedStates(island)) ApplyHouseStates(*states);
  co_yield GenInfo("Reapply House States");
}

Routine<GenInfo> Village::OnIslandReset(Ref<Island> island) { return OnIslandEnter(island); }

void Village::ResetHouses() {
  for (const Ref<House>& house : houses) house->Reset();
  houseCount = static_cast<int>(houses.size());
  fallen.assign(houses.size(), false);
}

Routine<GenInfo> Village::OnIslandWipe(Ref<Island>) {
  ResetHouses();
  co_yield GenInfo("Villge reset");
}

// The events go out before the count drops, so a listener that reads houseCount still sees this
// house in it. A repeated call for the same house raises the events again but leaves the count
// alone; a house not in the list lowers it each time.
void Village::HousePillaged(Ref<House> house) {
  onHouseDestroyed(house);
  onHouseDestroyedVoid();
  const auto found = std::ranges::find(houses, house);
  if (found == houses.end()) {
    --houseCount;
    return;
  }
  const auto index = static_cast<size_t>(found - houses.begin());
  // Covers a houses list that has grown since fallen was last sized; the new flags start as
  // standing.
  if (fallen.size() < houses.size()) fallen.resize(houses.size(), false);
  if (fallen[index]) return;
  fallen[index] = true;
  --houseCount;
}

float Village::SampleDistanceToHouse(const NavPos& navPos) const {
  // With no field at all the result is the largest float, in effect infinitely far.
  float nearest = std::numeric_limits<float>::max();
  for (const Ref<House>& house : houses) {
    if (house->distanceField)
      nearest = std::min(nearest, house->distanceField->SampleDistance(navPos));
  }
  return nearest;
}

std::vector<HouseState> Village::HouseStates() const {
  std::vector<HouseState> states;
  states.reserve(houses.size());
  for (const Ref<House>& house : houses) states.push_back(HouseState::Of(*house));
  return states;
}

void Village::PaintSoot(const Bounds& box) const {
  // Empty until Build has stored it; soot is then skipped.
  if (paintSoot) paintSoot(box);
}

void Village::AddCoverage(const Bounds& box, float weight) const {
  if (addCoverage) addCoverage(box, weight);
}

}  // namespace skerwind
