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
  made.squadTest = [origin, radius](const Ref<Squad>& squad) {
    Bounds box = squad->bounds;
    box.Expand(radius * 2);
    return origin && box.Contains(origin->wPos);
  };
  made.agentTest = [origin, sqRadius = radius * radius](const Ref<Agent>& agent) {
    const Vec3 d = agent->wPos - origin->wPos;
    return Dot(d, d) < sqRadius;
  };
  return made;
}

AgentEnumerator AgentEnumerator::MultiFrameFunc(Ref<Faction> faction, SquadTest squadTest,
                                                AgentTest agentTest) {
  AgentEnumerator made;
  made.faction = faction;
  made.squadTest = std::move(squadTest);
  made.agentTest = std::move(agentTest);
  return made;
}

const std::vector<Ref<Squad>>& AgentEnumerator::Squads() const { return SquadsOf(faction); }

Ref<Agent> AgentEnumerator::Next() {
  while (true) {
    const auto& squads = Squads();
    if (squadIndex >= squads.size()) {
      squadIndex = agentIndex = 0;
      const bool found = std::exchange(foundInPass, false);
      if (!found) return {};
      if (squads.empty()) return {};
      continue;
    }
    const Ref<Squad> squad = squads[squadIndex];
    if (!squad || agentIndex >= squad->livingAgents.size() || !squadTest(squad)) {
      ++squadIndex;
      agentIndex = 0;
      continue;
    }
    const Ref<Agent> agent = squad->livingAgents[agentIndex++];
    if (agent && agentTest(agent)) {
      foundInPass = true;
      return agent;
    }
  }
}

}  // namespace skerwind
