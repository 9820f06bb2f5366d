/*
 * Walks a raider squad from house to house. If the village has houses at the start, a routine
 * waits until the squad is ashore, picks the cheapest standing house, holds it in `house` until it
 * is destroyed, and picks again; with none left it sets `done`. Whether `house` is set is the
 * whole state, and SampleOrder reads it to answer with a way to the house or a short move at the
 * mesh border. A second routine sets the walkers' pace each frame from the order distances of
 * their neighbours.
 */
#include "game/squads/raiders/viking_pather_squad.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/fields/flow_field.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/worry.h"

namespace skerwind {
namespace {

/// A house is reached within this much of its height, most at the same height.
constexpr float kHeightReach = 0.2f;
/// Only soldiers this close to the mesh's border are moved while the squad waits.
constexpr float kBorderReach = 0.2f;
constexpr float kFar = 100;
/// Neighbours for the pace: within this distance, squared, and this much of the same order.
constexpr float kNeighbourSqr = 0.25f;
constexpr float kSameOrder = 0.5f;

// Maps `value` linearly from a..b to c..d and holds the result within c..d, in whichever order
// those two stand. a and b must differ.
float Remap(float value, float a, float b, float c, float d) {
  return std::clamp(c + (value - a) * (d - c) / (b - a), std::min(c, d), std::max(c, d));
}

}  // namespace

DECLARE(VikingPatherSquad) {}

void VikingPatherSquad::Setup(Ref<Squad> owner) {
  SquadCoordinator::Setup(owner);
  for (const Ref<Agent>& agent : owner->agents) OnAgentCreated(agent);
}

void VikingPatherSquad::OnAgentCreated(Ref<Agent> agent) {
  const Ref<IHouseWalker> walker = agent->GetComponentInChildren<IHouseWalker>(Inactive::Include);
  if (!walker) return;
  // A walker that is already listed is skipped: a second entry would weigh double in its
  // neighbours' average in WalkSpeeds.
  for (const auto& [tracked, component] : agentComponents) {
    if (component == walker) return;
  }
  agentComponents.emplace_back(agent, walker);
  walker->SetPather(Ref<VikingPatherSquad>(this));
}

void VikingPatherSquad::OnAgentRemoved(Ref<Agent> agent) {
  std::erase_if(agentComponents, [&agent](const auto& entry) { return entry.first == agent; });
}

Ref<Island> VikingPatherSquad::island() const {
  return squad && squad->faction ? squad->faction->island() : Ref<Island>();
}

Ref<Village> VikingPatherSquad::village() const {
  const Ref<Island> owner = island();
  if (!owner) return {};
  if (owner->village) return owner->village;
  return owner->GetComponentInChildren<Village>(Inactive::Include);
}

VikingPatherSquad::State VikingPatherSquad::state() const {
  return house ? State::HouseBurning : State::Waiting;
}

void VikingPatherSquad::OnStart() {
  const Ref<Village> houses = village();
  if (houses && houses->houseCount > 0) {
    StartRoutine(HouseBurning());
  } else {
    done = true;
  }
}

Routine<> VikingPatherSquad::Wait(float seconds) {
  for (float waited = 0; waited < seconds; waited += Time::Delta()) co_yield NextFrame{};
}

// One soldier with a valid range worry is enough, even while the squad's average position is still
// off the main mesh.
bool VikingPatherSquad::Ashore() const {
  if (squad->GetAverageNavPos().OnMain()) return true;
  return std::ranges::any_of(squad->agents, [](const Ref<Agent>& agent) {
    return agent && agent->rangeWorry && agent->rangeWorry->Valid();
  });
}

Routine<> VikingPatherSquad::HouseBurning() {
  co_yield Wait(kStep);
  // The pace routine may start before the landing, because it passes over agents that are not on
  // the main mesh.
  StartRoutine(WalkSpeeds());
  while (!Ashore()) co_yield Wait(kStep);
  for (;;) {
    const Ref<Village> houses = village();
    if (!houses || houses->houseCount < 1) {
      co_yield Wait(kStep);
      done = true;
      co_yield NextFrame{};
      co_return;
    }
    house = GetNewHouse();
    if (house) {
      while (house && !house->Destroyed()) co_yield NextFrame{};
      // Clearing the house puts the squad back in the waiting state for one step, 0.3 seconds,
      // before the next choice.
      house = {};
    }
    co_yield Wait(kStep);
  }
}

Ref<House> VikingPatherSquad::GetNewHouse() const {
  const Ref<Village> houses = village();
  if (!houses) return {};
  const NavPos middle = squad->GetAverageNavPos();
  // Each cost is drawn once, before the sort. HouseCost contains a random factor, so calling it
  // from the comparison would give an inconsistent order.
  std::vector<std::pair<float, Ref<House>>> costed;
  for (const Ref<House>& candidate : houses->houses) {
    if (candidate && !candidate->Destroyed())
      costed.emplace_back(HouseCost(candidate, middle), candidate);
  }
  std::ranges::stable_sort(costed, {}, [](const auto& entry) { return entry.first; });
  return costed.empty() ? Ref<House>() : costed.front().second;
}

// The random factor lets a slightly farther house win now and then. At distance 10 an open house
// costs 7 to 10 and a blocked one 16 to 22. A house without a field counts as 100 away.
float VikingPatherSquad::HouseCost(const Ref<House>& candidate, const NavPos& from) const {
  const float d = candidate->distanceField ? candidate->distanceField->SampleDistance(from) : kFar;
  const float r = Random::Range(0.7f, 1.0f);
  return HouseBlocked(candidate, from) ? 2 * d * r + 2 : d * r;
}

// Blocked means that the way to the house does not oppose the presence field's direction, and that
// the dangerous position found there is no farther from the house than `from` is. With the squad 8
// away, an enemy at 5 blocks the house and one at 9 does not.
bool VikingPatherSquad::HouseBlocked(const Ref<House>& candidate, const NavPos& from) const {
  if (!candidate->distanceField || !squad->faction || !squad->faction->enemy) return false;
  const Ref<Faction> enemy = squad->faction->enemy;
  if (!enemy->presenceObj) return false;
  const triflow::FlowField& presence = enemy->Presence();
  const Vec3 h = candidate->distanceField->SampleDirection(from);
  const Vec3 e = presence.SampleDirection(from);
  if (Dot(h, e) < 0) return false;
  const triflow::Data q = presence.SampleData(from);
  if (!q.dangerous || !q.navPos.Valid()) return false;
  return candidate->distanceField->SampleDistance(q.navPos) <=
         candidate->distanceField->SampleDistance(from);
}

void VikingPatherSquad::SampleOrder(const NavPos& at, Vec3& dir, float& dist) const {
  if (state() == State::HouseBurning && at.OnMain() && house->distanceField) {
    Vec3 v;
    float s = 0;
    house->distanceField->Sample(at, v, s);
    const float dy = std::abs(at.Pos().y - house->transform->Position().y);
    // k is 1 at equal height, 0.5 at 0.1 apart and 0 from 0.2 on. On level ground a sampled
    // distance of 1.3 thus becomes 0.3, so the walk ends up to one unit early; at another height
    // it goes on to the end of the field.
    const float k = Clamp01((kHeightReach - dy) / kHeightReach);
    dist = std::max(0.0f, s - k);
    // Limiting the length to the remaining distance shrinks the direction to nothing on arrival.
    dir = ClampLength(v, dist);
    return;
  }
  if (state() == State::Waiting) {
    const float b = at.GetBorderDistance();
    // The limit is 1 at the border, 0.5 at 0.1 from it and 0 from 0.2 inward, so soldiers farther
    // in stand still.
    dir = ClampLength(at.GetBorderVector(), Clamp01((kBorderReach - b) / kBorderReach));
    dist = kFar;
    return;
  }
  // Reached while a house is set but the position is off the main mesh or the house has no field:
  // there is no way to give.
  dir = Vec3(0);
  dist = kFar;
}

Routine<> VikingPatherSquad::WalkSpeeds() {
  for (;;) {
    for (const auto& [agent, walker] : agentComponents) {
      if (!agent || !walker || !agent->navPos.OnMain()) continue;
      const float o = agent->orderDist;
      int n = 0;
      float sum = 0;
      for (const auto& [other, unused] : agentComponents) {
        if (!other || other == agent || !other->navPos.OnMain()) continue;
        if (SqrDistance(agent->navPos.Pos(), other->navPos.Pos()) > kNeighbourSqr) continue;
        if (std::abs(other->orderDist - o) > kSameOrder) continue;
        ++n;
        sum += other->orderDist;
      }
      // A larger order distance than the neighbours' average means falling behind, hence a faster
      // pace: 0.5 more gives 1.1, 0.5 less gives 0.9. Neighbours differ by at most 0.5, so the
      // pace stays between these two; a soldier without neighbours walks at 1.
      walker->SetWalkSpeed(n == 0 ? 1.0f : Remap(o - sum / n, -1, 1, 0.8f, 1.2f));
    }
    co_yield NextFrame{};
  }
}

void VikingPatherSquad::OnDestroy() {
  agentComponents.clear();
  house = {};
}

}  // namespace skerwind
