/*
 * Chooses what a unit does when nothing more urgent holds it. Setup gathers the orders and actions
 * found among the unit's components, and PickNewOrder then runs at each update of the "Brain"
 * state to keep one order current. The orders add their direction to the agent's walkDir and turn
 * it that way, while the melee helpers further down set walkDir themselves and measure reach from
 * the bodies' radii. The lists hold raw pointers to components, so OnDestroy empties them.
 */
#include "game/units/brain.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/foundation/math/extra_math.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_pather.h"
#include "game/units/agent.h"
#include "game/units/shield.h"
#include "game/units/swordsman.h"

namespace skerwind {

DECLARE(Brain) {}
DECLARE(CloseCombatBrain) {}
DECLARE(KillAllEnemies) {}
DECLARE(RoamAround) {}

Brain::NullOrder Brain::nullOrder;

namespace {

constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;

}  // namespace

void Brain::Setup() {
  const Ref<Agent> owner = agent();
  brainState = AgentState::Create("Brain", owner->exclusives, {.active = true, .exclusive = true});
  actingState = AgentState::Create("Acting", owner->exclusives, {.exclusive = true});
  orderList.clear();
  actions.clear();
  // One walk of the unit finds its orders, its actions and its pather, which is one of its orders.
  pather = {};
  for (const Ref<Component>& part : owner->GetComponentsInChildren<Component>(Inactive::Include)) {
    if (auto* candidate = dynamic_cast<IAgentOrder*>(part.Get())) {
      orderList.push_back(candidate);
      if (!pather) pather = dynamic_cast<EnglishPatherAgent*>(candidate);
    }
    if (auto* action = dynamic_cast<IBrainAction*>(part.Get())) actions.push_back(action);
  }
  patherSought = true;
  // Must stay last: it accepts control whenever asked, so an order placed behind it would not be
  // reached.
  orderList.push_back(&nullOrder);
  owner->exclusives->OnEmpty.Add(this, [this] { brainState->SetActive(true); });
  // The brain is switched back on before the hook runs, so an override of OnActingRanEmpty finds
  // brainState already set active.
  actingState->OnEmpty.Add(this, [this] {
    brainState->SetActive(true);
    OnActingRanEmpty();
  });
  brainState->OnUpdate.Add(this, [this] { PickNewOrder(); });
  triflow = AgentState::Create("TriFlow", owner->aliveAndGrounded, {.active = true});
  triflow->OnUpdate.Add(this, [this] {
    const Agent& self = *agent();
    // A unit without a valid place on the main mesh adds nothing to its side's presence field.
    if (!self.navPos.Valid() || !self.navPos.OnMain()) return;
    if (triflow::TriFlowBehaviour* presence = self.faction->presenceObj.Get())
      presence->AddPending(TriFlowData());
  });
  owner->aliveAndGrounded->OnActivate.Add(this, [this] { triflow->SetActive(true); });
  PickNewOrder();
}

void Brain::OnStart() {
  // An empty pather alone can't tell "none found" from "not yet looked for"; the flag can, and
  // saves a second search of the children.
  if (!patherSought) {
    const Ref<Agent> owner = agent();
    pather = owner ? owner->GetComponentInChildren<EnglishPatherAgent>(Inactive::Include)
                   : Ref<EnglishPatherAgent>();
  }
  if (pather)
    pather->onPathTargetChanged.Add(
        this, [this](Ref<IPathTarget> target) { OnPathTargetChanged(target); });
}

void Brain::PickNewOrder() {
  // The held order stays until it declines control, even if one earlier in the list has since
  // begun to want it. With A before B and B held, A gets its turn only after B lets go. The null
  // order is excluded here, so any real order replaces it at the next pick.
  if (order && order != &nullOrder && order->WantsControl()) return;
  for (IAgentOrder* candidate : orderList) {
    if (!candidate->WantsControl()) continue;
    order = candidate;
    orderMono = dynamic_cast<Component*>(candidate);
    return;
  }
}

bool Brain::MaybeAct() {
  // Walks by index and reads the size anew each time, since RemoveAction may shrink the list
  // during a call and would invalidate an iterator.
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i]->MaybeAct(*this)) return true;
  }
  return false;
}

void Brain::RemoveAction(IBrainAction* action) { std::erase(actions, action); }

triflow::Data Brain::TriFlowData() {
  const Agent& owner = *agent();
  return {
      Ref<triflow::ITriFlowObject>(this), owner.navPos, owner.dangerous, true, 0, Vec3(0), 1.0f};
}

void Brain::OnDestroy() {
  // Has to come before the handle is cleared, or the listener with its captured `this` would stay
  // registered.
  if (pather) pather->onPathTargetChanged.RemoveAllOf(this);
  pather = {};
  actions.clear();
  orderList.clear();
  // Points at the static null order, not at null, so that a late call through `order` still lands
  // on something.
  order = &nullOrder;
  orderMono = {};
  brainState = actingState = triflow = nullptr;
}

void RoamAround::Setup() {
  agent()->aliveAndGrounded->OnUpdate.Add(this, [this] { RoamUpdate(); });
}

void RoamAround::PickSpot() {
  const Ref<Agent> owner = agent();
  Ref<Island> island = owner->faction ? owner->faction->island() : Ref<Island>();
  // A side that belongs to no island of its own fights on the island under its feet.
  if (const NavigationMesh* mesh = owner->navPos.GetNavigationMesh(); !island && mesh)
    island = mesh->GetComponentInParent<Island>();
  const Ref<NavSpotter> spotter = island ? island->navSpotter : Ref<NavSpotter>();
  if (!spotter || spotter->navSpots.empty()) return;
  const int count = static_cast<int>(spotter->navSpots.size());
  // The current spot is not excluded, so the same one may be drawn again.
  navSpot = Ref<NavSpot>(spotter->navSpots.at(static_cast<size_t>(Random::Range(0, count))));
}

void RoamAround::RoamUpdate() {
  if (!navSpot) PickSpot();
  const float now = Time::Now();
  // `time` moves along while the unit is still more than 0.1 away. If it last did so at 10.0, the
  // first update after 12.0 draws a new spot. The draw leaves `time` alone, so if orderDist stays
  // at 0.1 or less, the next update draws again.
  if (agent()->orderDist > 0.1f) {
    time = now;
  } else if (now > time + 2) {
    PickSpot();
  }
}

bool RoamAround::WantsControl() {
  const Ref<Agent> owner = agent();
  return owner && owner->faction && owner->faction->enemy && !owner->faction->enemy->agents.empty();
}

void RoamAround::SampleOrder(const NavPos& at, Vec3& dir, float& dist) {
  if (!navSpot) {
    dir = Vec3(0);
    dist = 0;
    return;
  }
  navSpot->SampleDistanceDir(at, dir, dist);
  // With a `dir` of length 1: at distance 2 the limit is 1.5 and `dir` is kept; at 0.8 it is 0.3
  // and `dir` shrinks to that; at 0.2 it is -0.3 and `dir` turns round.
  dist -= 0.5f;
  // Inside half a unit of the spot the limit is negative: the unit is held off its centre.
  if (Dot(dir, dir) > dist * dist) dir = Normalized(dir) * dist;
}

void RoamAround::ApplyWalk() { agent()->walkDir += agent()->orderDir; }

void RoamAround::ApplyOrder() {
  ApplyWalk();
  const Ref<Agent> owner = agent();
  owner->LookInDirection(owner->walkDir, kTurnSpeed, kTurnThreshold);
}

bool KillAllEnemies::WantsControl() {
  const Ref<Agent> owner = agent();
  return owner && owner->faction && !owner->faction->enemy->agents.empty();
}

void KillAllEnemies::SampleOrder(const NavPos& at, Vec3& dir, float& dist) {
  const Ref<Agent> owner = agent();
  // At the unit's own place the values already held on the agent serve; any other place is sampled
  // from the enemy's presence field.
  if (at == owner->navPos) {
    dir = owner->enemyDir;
    dist = owner->enemyDist;
    return;
  }
  const triflow::FlowField& presence = owner->faction->enemy->Presence();
  dist = presence.SampleDistance(at);
  dir = presence.SampleDirection(at);
}

void KillAllEnemies::ApplyWalk() { agent()->walkDir += agent()->enemyDir; }

void KillAllEnemies::ApplyOrder() {
  const Ref<Agent> owner = agent();
  owner->walkDir += owner->enemyDir;
  owner->LookInDirection(owner->walkDir, kTurnSpeed, kTurnThreshold);
}

float CloseCombatBrain::Range() { return agent()->Radius() * 0.7f; }

bool CloseCombatBrain::OutOfReach(const Agent& target) {
  const Ref<Agent> owner = agent();
  // Two units of radius 0.1 give 0.1 + 0.1 + 0.07 = 0.27. Squares are compared below, which spares
  // the root.
  const float reach = owner->Radius() + target.Radius() + Range();
  const Vec3 d = target.LPos() - owner->LPos();
  return Dot(d, d) > reach * reach;
}

float CloseCombatBrain::StrokeShortfall(const Agent& target) {
  const Ref<Agent> owner = agent();
  const float reach = owner->Radius() + target.Radius() + Range();
  // Measured between transforms, where OutOfReach uses LPos, so the two need not agree exactly.
  // With a reach of 0.27, centres 0.3 apart fall short by 0.03.
  const float dist = Length(target.transform->Position() - owner->transform->Position());
  return dist - reach;
}

void CloseCombatBrain::CloseOn(const Ref<Agent>& target) {
  const Ref<Agent> owner = agent();
  if (target && target->IsAliveAndGrounded()) {
    const Vec3 d = target->LPos() - owner->LPos();
    // Range is left out, so the unit walks on until the bodies touch. Overlapping bodies make the
    // gap negative, and the walk then leads backwards.
    const float gap = Length(d) - owner->Radius() - target->Radius();
    owner->walkDir = Normalized(d) * gap;
    owner->SetDirection(target->transform->Position() - owner->transform->Position());
  } else {
    owner->walkDir = Vec3(0);
  }
}

void CloseCombatBrain::OfferParry(const Ref<Agent>& victim) {
  if (victim->shield && victim->brain.As<Swordsman>()) {
    if (const Ref<Shield> shield = victim->GetComponent<Shield>())
      shield->MaybeParry(Ref<Brain>(this));
  }
}

void CloseCombatBrain::OnProximity(Ref<Agent> other) {
  const Agent& owner = *agent();
  Agent* const near = other.Get();
  if (!owner.IsAliveAndGrounded() || !near) return;
  const Vec3 d = near->LPos() - owner.LPos();
  const float sq = Dot(d, d);
  // Beyond a distance of 1 there is no effect. From there the strength rises from 0 to 1 at the
  // edge of a stroke's reach.
  if (sq > 1) return;
  const float reach = owner.Radius() + Range() + near->Radius();
  near->Intimidate(ExtraMath::RemapValue(std::sqrt(sq), reach, 1, 1, 0), 0);
}

}  // namespace skerwind
