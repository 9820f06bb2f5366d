/*
 * Walks the living agents of one side or of every side and keeps those that pass a test, after a
 * test of the squad has ruled out whole squads. The immediate queries share `Gather`, which
 * empties the one static list and hands each agent in reach to a callback that appends it or
 * inserts it by distance. The stepped search keeps a squad index and an agent index between calls
 * instead, and resumes from them in the squads as they then stand.
 */
#include "game/units/agent_enumerators.h"

#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"

namespace skerwind {
namespace {

std::vector<Ref<Agent>>& StaticList() {
  static std::vector<Ref<Agent>> list = [] {
    std::vector<Ref<Agent>> made;
    made.reserve(12);
    return made;
  }();
  return list;
}

const std::vector<Ref<Squad>>& SquadsOf(const Ref<Faction>& faction) {
  return faction ? faction->livingSquads : Squad::allLiving;
}

float SqrChestDistance(const Ref<Agent>& agent, Vec3 position) {
  const Vec3 d = agent->ChestPos() - position;
  return Dot(d, d);
}

template <class Accept>
void Gather(Vec3 position, float radius, const Ref<Faction>& faction, Accept accept) {
  StaticList().clear();
  const float sqRadius = radius * radius;
  const auto& squads = SquadsOf(faction);
  for (size_t s = 0; s < squads.size(); ++s) {
    const Ref<Squad> squad = squads[s];
    // Grown with the radius, since a chest in reach may belong to a squad whose own box does not
    // hold `position`.
    Bounds box = squad->bounds;
    box.Expand(radius * 2);
    if (!box.Contains(position)) continue;
    for (size_t a = 0; a < squad->livingAgents.size(); ++a) {
      const Ref<Agent> agent = squad->livingAgents[a];
      if (SqrChestDistance(agent, position) <= sqRadius) accept(agent);
    }
  }
}

}  // namespace

const std::vector<Ref<Agent>>& AgentEnumerators::GetStaticListRadius(Vec3 position, float radius,
                                                                     const Ref<Faction>& faction) {
  Gather(position, radius, faction, [](const Ref<Agent>& agent) { StaticList().push_back(agent); });
  return StaticList();
}

const std::vector<Ref<Agent>>& AgentEnumerators::GetStaticListRadiusSorted(
    Vec3 position, float radius, const Ref<Faction>& faction) {
  Gather(position, radius, faction, [position](const Ref<Agent>& agent) {
    auto& list = StaticList();
    const float own = SqrChestDistance(agent, position);
    // Stops at the first entry that is not nearer: with squared distances 1 and 4 listed, a new 4
    // passes the 1 and goes in before the old 4.
    auto at = list.begin();
    while (at != list.end() && SqrChestDistance(*at, position) < own) ++at;
    list.insert(at, agent);
  });
  return StaticList();
}

void AgentEnumerators::ClearStaticList() { StaticList().clear(); }

AgentEnumerator AgentEnumerator::MultiFrame(Ref<Agent> origin, float radius, Ref<Faction> faction) {
  AgentEnumerator made;
  made.faction = faction;
  made.origin = origin;
  made.radius = radius;
  made.sqRadius = radius * radius;
  // Makes `Next` use its built-in distance tests; `squadTest` and `agentTest` stay empty and are
  // not called.
  made.aroundOrigin = true;
  return made;
}

AgentEnumerator AgentEnumerator::MultiFrameFunc(Ref<Faction> faction, SquadTest squadTest,
                                                AgentTest agentTest) {
  AgentEnumerator made;
  made.faction = faction;
  // `Next` calls both tests without checking them, so neither may be empty.
  made.squadTest = std::move(squadTest);
  made.agentTest = std::move(agentTest);
  return made;
}

const std::vector<Ref<Squad>>& AgentEnumerator::Squads() const { return SquadsOf(faction); }

Ref<Agent> AgentEnumerator::Next() {
  const auto& squads = Squads();
  const Agent* const from = aroundOrigin ? origin.Get() : nullptr;
  const Vec3 fromPos = from ? from->wPos : Vec3(0);
  const auto squadPasses = [&](const Ref<Squad>& squad) {
    if (!aroundOrigin) return squadTest(squad);
    // Once the origin is gone no squad passes, so the search yields none instead of measuring from
    // the zero vector.
    if (!from) return false;
    Bounds box = squad->bounds;
    box.Expand(radius * 2);
    return box.Contains(fromPos);
  };
  const auto agentPasses = [&](const Ref<Agent>& agent) {
    if (!aroundOrigin) return agentTest(agent);
    const Vec3 d = agent->wPos - fromPos;
    // Strict, unlike `Gather`: at radius 2 an agent exactly 2 away gives 4 < 4 and is passed over.
    // Nothing here leaves out the origin itself.
    return Dot(d, d) < sqRadius;
  };
  bool tested = false;  ///< The squad at `squadIndex` passed in this call.
  while (true) {
    if (squadIndex >= squads.size()) {
      squadIndex = agentIndex = 0;
      tested = false;
      // A pass that yielded an agent is followed by another from the first squad. If the only
      // match has since walked away, the next call ends the old pass, runs a whole new one and
      // returns none.
      const bool found = std::exchange(foundInPass, false);
      if (!found) return {};
      if (squads.empty()) return {};
      continue;
    }
    const Ref<Squad>& squad = squads[squadIndex];
    const Squad* const living = squad.Get();
    // The index is checked before the squad test, so a used-up or empty squad costs no test.
    if (!living || agentIndex >= living->livingAgents.size() ||
        !(tested || (tested = squadPasses(squad)))) {
      ++squadIndex;
      agentIndex = 0;
      tested = false;
      continue;
    }
    // Advanced before the agent is tested, so the search moves on whether or not it passes.
    const Ref<Agent> agent = living->livingAgents[agentIndex++];
    if (agent && agentPasses(agent)) {
      foundInPass = true;
      return agent;
    }
  }
}

}  // namespace skerwind
