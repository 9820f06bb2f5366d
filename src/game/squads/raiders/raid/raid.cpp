/*
 * Runs a raid's waves against its own clock. OnIslandPlay() spawns the ships of every landing,
 * then MaybeLaunchWaves() must be called each frame; `waveIndex` stands at the next wave to begin,
 * or at one that is still launching, and moves on only once that wave has launched all its ships.
 * The queries derive the current wave and the win check from that index and the waves' flags.
 * OnIslandWipe() resets clock, index, waves and landings for a replay.
 */
#include "game/squads/raiders/raid/raid.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/gameflow/island/island.h"
#include "game/squads/core/faction.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/squads/raiders/raid/raid_records.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"

namespace skerwind {

float Raid::bountyMultiplier = 1;

DECLARE(Raid) { FIELDS(landingContainer, waves, possibleAgents, defaultShips); }

Routine<GenInfo> Raid::OnIslandFirstEnter(Ref<Island> island) { return Generate(island); }

Routine<GenInfo> Raid::OnIslandPlay(Ref<Island> island) {
  co_yield {"BeforeSpawnShips", GenInfo::Mode::forceInterrupt};
  for (const Ref<Wave>& wave : waves) wave->RefreshLandings();
  // Spawning pauses after each ship, so the loops run over copies that stay valid if a list
  // changes meanwhile.
  for (const Ref<Wave>& wave : std::vector(waves)) {
    for (const Ref<ShipGroup>& group : std::vector(wave->shipGroups)) {
      for (const Ref<Landing>& landing : std::vector(group->landings)) {
        landing->Spawn();
        co_yield {"Spawning longships"};
      }
    }
  }
  co_yield {"Spawning raid"};
}

Routine<GenInfo> Raid::OnIslandWipe(Ref<Island> island) {
  waveIndex = 0;
  timer = 0;
  // Stops the waves' running routines before their state is reset, or one could go on launching.
  StopAllRoutines();
  for (const Ref<Wave>& wave : waves) {
    wave->Reset();
    for (const Ref<ShipGroup>& group : wave->shipGroups) {
      for (const Ref<Landing>& landing : group->landings) landing->Reset();
    }
  }
  co_yield {"Raid reset"};
}

bool Raid::MaybeLaunchWaves() {
  if (waveIndex >= numWaves()) return false;
  timer += Time::Delta();
  const Ref<Wave> wave = waves.at(waveIndex);
  if (wave->triggered) {
    // The next wave is looked at in the next call, so one call begins at most one wave, and an
    // overdue wave waits until the one before has launched.
    if (wave->haveAllLaunched) ++waveIndex;
    return false;
  }
  if (wave->waveStartTime <= timer) {
    BeginNextWave();
    return true;
  }
  return false;
}

void Raid::BeginNextWave() {
  if (waveIndex < 0 || waveIndex >= numWaves()) return;
  const Ref<Wave> wave = waves.at(waveIndex);
  StartRoutine(wave->BeginWave());
  // A wave begun early pulls the clock forward: at 12 s, a wave due at 30 sets it to 30.
  timer = std::max(timer, wave->waveStartTime);
  OnBeginWave(waveIndex);
}

int Raid::bounty() const {
  int sum = 0;
  for (const Ref<Wave>& wave : waves) sum += wave->bounty();
  return sum;
}

Ref<Wave> Raid::randomWave() const {
  if (waves.empty()) return {};
  return waves.at(Random::Range(0, numWaves()));
}

Ref<Wave> Raid::LowestBountyWave() const {
  Ref<Wave> lowest;
  for (const Ref<Wave>& wave : waves) {
    // On equal bounties the earlier wave stays: 5, 3, 3 gives the second.
    if (!lowest || wave->bounty() < lowest->bounty()) lowest = wave;
  }
  return lowest;
}

// -1 before the first wave and in a raid without waves. Of three waves, `waveIndex` 1 gives 0
// until that wave is triggered, then 1; `waveIndex` 3 gives 2.
int Raid::GetCurrentWaveIdx() const {
  if (waveIndex >= numWaves()) return finalWaveIdx();
  return waves.at(waveIndex)->triggered ? waveIndex : waveIndex - 1;
}

Ref<Wave> Raid::GetCurrentWave() const {
  const int index = GetCurrentWaveIdx();
  return index >= 0 && index < numWaves() ? waves.at(index) : Ref<Wave>();
}

float Raid::GetWaveStartTime(int index) const {
  return index >= 0 && index < numWaves() ? waves.at(index)->waveStartTime : 0;
}

// Negative when the next wave is overdue because the current one is still launching.
float Raid::GetTimeToNextWave() const {
  const int next = GetCurrentWaveIdx() + 1;
  if (next < 0 || next >= numWaves()) return kNoNextWave;
  return waves.at(next)->waveStartTime - timer;
}

// Generation can leave a raid without waves, when no beach takes a ship: then there is nothing to
// wait for, and the win check, which asks every frame, must not reach past the list.
bool Raid::AllWavesLaunched() const { return waves.empty() || waves.back()->haveAllLaunched; }

bool Raid::AllWavesSpawned() const { return waves.empty() || waves.back()->haveAllSpawned; }

bool Raid::AllEnemiesDefeated() const {
  const Ref<Island> owner = const_cast<Raid*>(this)->island();
  const bool noneLeft = !owner || !owner->vikings || owner->vikings->agents.empty();
  // Having no raiders left is not enough while a wave has yet to launch.
  return AllWavesLaunched() && noneLeft;
}

int Raid::TotalNumberRaiders() const {
  int sum = 0;
  for (const Ref<Wave>& wave : waves) {
    for (const Ref<ShipGroup>& group : wave->shipGroups) {
      for (const Ref<Landing>& landing : group->landings) sum += landing->agentCount();
    }
  }
  return sum;
}

Ref<Landing> Raid::GetFirstLanding() const {
  if (waves.empty() || waves.front()->shipGroups.empty()) return {};
  const Ref<ShipGroup> group = waves.front()->shipGroups.front();
  return group->landings.empty() ? Ref<Landing>() : group->landings.front();
}

void Raid::OnDestroy() {
  landingContainer = {};
  waves.clear();
  possibleAgents.clear();
}

}  // namespace skerwind
