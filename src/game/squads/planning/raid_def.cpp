/*
 * Answers questions about a raid plan by passing them down its tree, from raid to wave, ship
 * group, ship and load, and adding up or checking what comes back. Nothing is cached, so an edited
 * plan gives new figures at the next call. A wave's allotted time depends on its bounty, so a
 * change of crew also changes how long the raid lasts.
 */
#include "game/squads/planning/raid_def.h"

#include <algorithm>
#include <numeric>

#include "engine/core/scene_object.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/viking_agent.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"

namespace skerwind {
namespace {

template <class List, class Part>
int SumOf(const List& list, Part part) {
  return std::accumulate(list.begin(), list.end(), 0,
                         [&](int sum, const auto& item) { return sum + part(item); });
}

}  // namespace

DECLARE(ShipLoadDef) { FIELDS(squadPrefab, agentPrefab, numAgents); }
DECLARE(ShipDef) { FIELDS(delayTime, shipPrefab, load); }
DECLARE(ShipGroupDef) { FIELDS(ships); }
DECLARE(WaveDef) { FIELDS(shipGroups); }
DECLARE(RaidDef) { FIELDS(waves, maxTimeToCallNext); }
DECLARE(RaidSquadDef) { FIELDS(squadPrefab); }
DECLARE(SpecificRaidPlan) { FIELDS(raidDef); }

int ShipLoadDef::GetBounty() const {
  const Ref<VikingAgent> raider = agentPrefab ? agentPrefab->GetComponent<VikingAgent>() : nullptr;
  return raider ? raider->bounty() * numAgents : 0;
}

bool ShipLoadDef::IsValid() const { return squadPrefab && agentPrefab && numAgents > 0; }

int ShipDef::GetBounty() const {
  return SumOf(load, [](const ShipLoadDef& part) { return part.GetBounty(); });
}

int ShipDef::GetAgentCount() const {
  return SumOf(load, [](const ShipLoadDef& part) { return part.numAgents; });
}

bool ShipDef::IsValid() const { return shipPrefab && delayTime >= 0 && AreAllChildrenValid(); }

// True for a ship with no load, since `all_of` holds for an empty list; empty groups and waves
// pass in the same way.
bool ShipDef::AreAllChildrenValid() const {
  return std::ranges::all_of(load, &ShipLoadDef::IsValid);
}

int ShipGroupDef::GetBounty() const {
  return SumOf(ships, [](const ShipDef& ship) { return ship.GetBounty(); });
}

int ShipGroupDef::GetAgentCount() const {
  return SumOf(ships, [](const ShipDef& ship) { return ship.GetAgentCount(); });
}

bool ShipGroupDef::AreAllChildrenValid() const {
  return std::ranges::all_of(ships, &ShipDef::IsValid);
}

int WaveDef::GetBounty() const {
  return SumOf(shipGroups, [](const ShipGroupDef& group) { return group.GetBounty(); });
}

float WaveDef::duration() const {
  // The first ship found sets both ends, so delays of 8 and 20 give 12 rather than 20 counted from
  // zero.
  bool any = false;
  float first = 0, last = 0;
  for (const ShipGroupDef& group : shipGroups) {
    for (const ShipDef& ship : group.ships) {
      first = any ? std::min(first, ship.delayTime) : ship.delayTime;
      last = any ? std::max(last, ship.delayTime) : ship.delayTime;
      any = true;
    }
  }
  return last - first;
}

// A span of 12 seconds and a bounty of 30 give 12 + 20 + 3 = 35 seconds.
float WaveDef::timePadding() const {
  return duration() + kWavePause + kWavePausePerBounty * static_cast<float>(GetBounty());
}

bool WaveDef::AreAllChildrenValid() const {
  return std::ranges::all_of(shipGroups, &ShipGroupDef::IsValid);
}

// Each entry of `waves` must be set, since it is dereferenced unchecked here, in `GetDuration` and
// in `IsValid`.
int RaidDef::GetBounty() const {
  return SumOf(waves, [](const Shared<WaveDef>& wave) { return wave->GetBounty(); });
}

// The last wave's pause counts too.
float RaidDef::GetDuration() const {
  float seconds = 0;
  for (const Shared<WaveDef>& wave : waves) seconds += wave->timePadding();
  return seconds;
}

bool RaidDef::IsValid() const {
  return std::ranges::all_of(
      waves, [](const Shared<WaveDef>& wave) { return wave->AreAllChildrenValid(); });
}

}  // namespace skerwind
