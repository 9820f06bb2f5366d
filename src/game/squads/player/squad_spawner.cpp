/*
 * Builds the player's squads in nested routines that hand back control between small steps. The
 * outer one tells the level that deployment has begun, has the spots ranked, waits, then steps one
 * inner routine per hero and reports the end. The ranked list and the banned spots are shared
 * members, and a running index deals the spots out in order. `OnSetup` has to give the island
 * before deployment starts, or no spot is found and no squad appears.
 */
#include "game/squads/player/squad_spawner.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/time/time_slicing.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/heroes/hero_definition.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/render/effects/dust_particles.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_level.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/units/agent.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/SquadSpawn"},
    {engine::RequireContent::Kind::Sound, "Mus/VeteranMusic"},
    {engine::RequireContent::Kind::Sound, "Mus/EliteMusic"},
    {engine::RequireContent::Kind::Sound, "Mus/Ready"}};
}  // namespace

namespace skerwind {

DECLARE(SquadSpawner) {
  FIELDS(initialDelay, secondaryDelay, squadSpawn, beginDeployVeteran, beginDeployElite, endDeploy,
         onSquadSpawned);
}

namespace {

/// Where the squads like to stand relative to a house's door, in path distance.
constexpr float kHouseDistance = 1.5f;
constexpr float kHouseWeight = 0.3f;
/// How hard the soldiers burst out from the spot as they appear.
constexpr float kBurst = 4;

}  // namespace

void SquadSpawner::SpawnEnglishSquads(const std::vector<std::shared_ptr<HeroDefinition>>& heroes) {
  StartCoroutineTimed(Ref<Component>(this), kBudgetMilliseconds, SpawnRoutine(heroes));
}

void SquadSpawner::OnAwake(Ref<IslandGameplayManager> owner) { manager = owner; }

void SquadSpawner::OnSetup(Ref<Island> value) { island = value; }

void SquadSpawner::OnWipe(Ref<Island>) {
  // A wipe during deployment ends it: no squad may appear on the next run's island.
  StopAllRoutines();
  // Cleared only after the routines have stopped, since `SpawnEnglishSquad` uses the island
  // without testing it.
  island = {};
  spawnSpots.clear();
  bannedNavSpots.clear();
}

ISquadLevel* SquadSpawner::Level() const {
  for (const Ref<Component>& part : GetComponentsInParent<Component>(Inactive::Include)) {
    if (auto* level = dynamic_cast<ISquadLevel*>(part.Get())) return level;
  }
  return nullptr;
}

// Adds height and border distance, takes off the distance from the origin, and adds up to 1 for
// facing away from it. At height 2, border distance 1 and ground position (3, 4), a unit look
// direction straight outwards gives 2 + 1 - 5 + 1 = -1.
float SquadSpawner::ScoreSpot(const NavSpot& spot, const Island& island) {
  const Vec3 p = spot.navPos.Pos();
  const Vec3 flat(p.x, 0, p.z);
  float score = p.y + spot.navPos.GetBorderDistance() - Length(Vec2(p.x, p.z)) +
                Dot(spot.lookDir, Normalized(flat));
  if (island.village) {
    for (const Ref<House>& house : island.village->houses) {
      if (!house || !house->distanceField) continue;
      // Too near costs as much as too far: doors at 0.5 and at 2.5 each take off 0.3. The charge
      // is made for each house, so every one pulls on the score.
      score -=
          kHouseWeight * std::abs(kHouseDistance - house->distanceField->SampleDistance(spot.vert));
    }
  }
  return score;
}

// Takes the first spot, from the best down, whose neighbours complete the shape. With other
// numbers, or when nothing fits, the order stays as ranked.
void SquadSpawner::LayOutGroup(std::vector<ScoredSpot>& ranked, int numSquads) {
  const auto front = [&](std::initializer_list<NavSpot*> spots) {
    std::vector<ScoredSpot> group;
    // The zero score does no harm: the list is already sorted, and only its order is read from
    // here on.
    for (NavSpot* spot : spots) group.emplace_back(Ref<NavSpot>(spot), 0.0f);
    ranked.insert(ranked.begin(), group.begin(), group.end());
  };
  if (numSquads == 3) {
    for (const ScoredSpot& entry : ranked) {
      const NavSpot& s = *entry.first;
      if (s.neighbours[0] && s.neighbours[4]) {
        // The ranked spot goes second, in the middle of the line, so the second hero gets it; in
        // the block of four the first hero does.
        front({s.neighbours[0], entry.first.Get(), s.neighbours[4]});
        // Has to leave at once, as the insertion invalidates the loop's iterators and `entry`.
        return;
      }
      if (s.neighbours[2] && s.neighbours[6]) {
        front({s.neighbours[2], entry.first.Get(), s.neighbours[6]});
        return;
      }
    }
  } else if (numSquads == 4) {
    for (const ScoredSpot& entry : ranked) {
      const NavSpot& s = *entry.first;
      if (s.neighbours[0] && s.neighbours[2] && s.neighbours[1]) {
        front({entry.first.Get(), s.neighbours[0], s.neighbours[2], s.neighbours[1]});
        return;
      }
    }
  }
}

Routine<> SquadSpawner::SelectNavSpots(int numSquads) {
  spawnSpots.clear();
  if (island && island->navSpotter) {
    for (NavSpot* spot : island->navSpotter->navSpots) {
      if (spot) spawnSpots.emplace_back(Ref<NavSpot>(spot), ScoreSpot(*spot, *island));
    }
  }
  co_yield NextFrame{};
  // Stable, so spots with equal scores keep the nav spotter's order.
  std::stable_sort(spawnSpots.begin(), spawnSpots.end(),
                   [](const ScoredSpot& a, const ScoredSpot& b) { return a.second > b.second; });
  LayOutGroup(spawnSpots, numSquads);
}

// The heroes are taken by value because the routine outlives the call that starts it.
Routine<bool> SquadSpawner::SpawnRoutine(std::vector<std::shared_ptr<HeroDefinition>> heroes) {
  if (ISquadLevel* level = Level()) level->EnglishDeployBegin();
  int maxLevel = 0;
  for (const auto& hero : heroes) {
    if (hero) maxLevel = std::max(maxLevel, hero->SquadLevel());
  }
  // The highest level among the heroes picks the cue: levels 1 and 2 together play the veteran
  // one. Other levels start without a cue.
  if (maxLevel == 3) {
    SoundWrapper::PostEvent(beginDeployElite);
  } else if (maxLevel == 2) {
    SoundWrapper::PostEvent(beginDeployVeteran);
  }
  co_yield false;
  Routine<> select = SelectNavSpots(static_cast<int>(heroes.size()));
  while (select.Step()) co_yield false;
  const float end = Time::Now() + initialDelay;
  while (end > Time::Now()) co_yield true;
  size_t index = 0;
  for (const auto& hero : heroes) {
    // Taken before the building, which therefore counts towards the delay: with 5 seconds set, a
    // squad built in 2 is followed by a wait of 3.
    const float nextSquadTime = Time::Now() + secondaryDelay;
    Ref<NavSpot> spot;
    do {
      if (index >= spawnSpots.size()) break;
      // The index runs on from hero to hero, and banned spots are used up on the way.
      spot = spawnSpots[index++].first;
    } while (std::find(bannedNavSpots.begin(), bannedNavSpots.end(), spot) != bannedNavSpots.end());
    // More heroes than spots: the rest stay home.
    if (!spot) break;
    Routine<bool> one = SpawnEnglishSquad(hero, spot);
    while (one.Step()) co_yield one.Current();
    while (nextSquadTime > Time::Now()) co_yield true;
  }
  // Also reached when the spots run out or there are no heroes, so the level still hears that
  // deployment is over.
  if (ISquadLevel* level = Level()) level->EnglishDeployComplete();
  SoundWrapper::PostEvent(endDeploy);
}

Routine<bool> SquadSpawner::SpawnEnglishSquad(std::shared_ptr<HeroDefinition> heroDef,
                                              Ref<NavSpot> navSpot) {
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  const Ref<Transform> parent = island->runContainer ? island->runContainer : island->transform;
  const Ref<EnglishSquad> squad =
      prefabs->englishSquad->SpawnGetFromPrefab(navSpot->navPos, island->english, parent)
          .As<EnglishSquad>();
  // Must come before `SpawnHero`, which takes the hero from this template.
  squad->SetSquadTemplate(prefabs->militiaTemplate);
  squad->hero = heroDef;
  // Kept inactive over the next steps, until its hero exists.
  squad->sceneObject->SetActive(false);
  co_yield true;
  squad->SpawnHero(navSpot->navPos);
  co_yield true;
  squad->sceneObject->SetActive(true);
  for (const Ref<UpgradeComponent>& upgrade : prefabs->universalUpgrades) {
    if (squad->upgradeManager && upgrade) squad->upgradeManager->AddUpgrade(upgrade, 0);
    co_yield false;
  }
  if (heroDef) {
    for (const HeroDefinition::Slot& slot : heroDef->Upgrades()) {
      if (!slot || !slot->definition) continue;
      slot->definition->OnAppliedToSquad(*squad, slot->level);
      co_yield true;
    }
  }
  // The upgrades are applied by now, so the soldiers join a squad that already has them.
  Routine<> fill = squad->FillRoutine(navSpot);
  while (fill.Step()) co_yield false;
  SoundWrapper::PostEvent(squadSpawn);
  co_yield true;
  // A copy, so the loop holds even if spawning changes the squad's own list.
  const std::vector<Ref<Agent>> agents = squad->agents;
  const Ref<DustParticles> dust = DustParticles::Instance();
  for (const Ref<Agent>& agent : agents) {
    if (!agent) continue;
    agent->Spawn();
    // Speed grows with distance from the spot: an agent 0.5 away starts at 2, one right on it at
    // 0.
    agent->velocity = (agent->navPos.Pos() - navSpot->navPos.Pos()) * kBurst;
    if (dust && agent->transform) dust->SpawnParticles(agent->transform->Position());
  }
  co_yield true;
  // The squad's own listeners run a step before the spawner's.
  squad->OnSquadSpawnComplete();
  co_yield false;
  onSquadSpawned(squad);
  co_yield false;
}

}  // namespace skerwind
