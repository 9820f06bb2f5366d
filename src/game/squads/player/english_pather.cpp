/*
 * Steers a player's squad along the distance field of one shared path target. The squad's
 * coordinator stores a new target, fires its event and then informs the preview; a soldier's
 * component answers the event by sampling its order afresh and passing the event on. A sample
 * takes direction and distance from the target's field, and close to the end the soldier's
 * formation component may replace both with the straight way to its slot. The sampled direction
 * and distance then drive walking, facing and movability, while a per-frame routine compares
 * soldiers' distances with the hero's to set their pace.
 */
#include "game/squads/player/english_pather.h"

#include <typeinfo>

#include "game/foundation/math/extra_math.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_formation_squad.h"
#include "game/squads/player/english_pather_visualizer.h"
#include "game/squads/player/english_squad.h"

namespace skerwind {

DECLARE(EnglishPatherSquad) { FIELDS(spawnAgentComponents); }
DECLARE(EnglishPatherAgent) { FIELDS(walkSpeed); }
DECLARE(EnglishFormationAgent) {}

namespace {

/// How fast a soldier turns to its slot's way, and within which angle it does not bother.
constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;

}  // namespace

void EnglishPatherSquad::Setup(Ref<Squad> owner) {
  SquadCoordinatorAgentTracker::Setup(owner);
  pathVisualizer = owner->GetComponent<EnglishPatherVisualizer>();
  StartRoutine(SpeedMatching());
}

void EnglishPatherSquad::SetPatherTarget(Ref<IPathTarget> newTarget, bool showPath) {
  // Stored before the event fires, because the soldiers' handlers sample through this member and
  // would otherwise read the old target's field.
  target = newTarget;
  onPathTargetChanged(newTarget);
  if (pathVisualizer) pathVisualizer->OnNewTarget(newTarget, showPath);
}

float EnglishPatherSquad::MatchedWalkSpeed(float current, float heroDist) {
  // MoveTowards takes up to 0.3 off the gap, so small differences count as none. With the hero at
  // 3, a soldier at 3.2 comes out at gap 0 and pace 1, while one at 3.8 is moved to 3.5, leaving
  // gap 0.5 and pace 1.1. A soldier farther from the target than the hero thus speeds up.
  return ExtraMath::RemapValue(MoveTowards(current, heroDist, kEvenPace) - heroDist, -1, 1,
                               kMinWalkSpeed, kMaxWalkSpeed);
}

Routine<> EnglishPatherSquad::SpeedMatching() {
  while (true) {
    const Ref<EnglishSquad> enSquad = squad.As<EnglishSquad>();
    const Ref<Agent> heroAgent = enSquad ? enSquad->HeroAgent() : Ref<Agent>();
    if (enSquad && enSquad->standard && heroAgent) {
      const bool heroOnMesh = heroAgent->navPos.Valid();
      const float heroDist = heroAgent->orderDist;
      for (const Ref<EnglishPatherAgent>& soldier : agentComponents) {
        const Ref<Agent> agent = soldier ? soldier->agent() : Ref<Agent>();
        // Soldiers on a ship's deck keep their pace.
        if (!agent || !agent->navPos.OnMain()) continue;
        soldier->walkSpeed = heroOnMesh ? MatchedWalkSpeed(agent->orderDist, heroDist) : 1;
      }
    }
    // Outside the test above, so a squad without a hero still gives up the frame instead of
    // looping without end.
    co_yield NextFrame{};
  }
}

void EnglishPatherSquad::OnDestroy() {
  SquadCoordinatorAgentTracker::OnDestroy();
  target = {};
  pathVisualizer = {};
  onPathTargetChanged.Clear();
}

void EnglishPatherAgent::Setup() {
  squadPather =
      squad() ? squad()->GetSquadCoordinator<EnglishPatherSquad>() : Ref<EnglishPatherSquad>();
  agentFormation = agent()->GetComponentInChildren<EnglishFormationAgent>(Inactive::Include);
}

void EnglishPatherAgent::OnStart() {
  if (squadPather)
    squadPather->onPathTargetChanged.Add(
        this, [this](Ref<IPathTarget> target) { OnPathTargetChanged(target); });
}

void EnglishPatherAgent::OnDestroy() {
  // The handler captures this component, so it is taken off the squad's event while `squadPather`
  // still leads there.
  if (squadPather) squadPather->onPathTargetChanged.RemoveAllOf(this);
  onPathTargetChanged.Clear();
  squadPather = {};
  agentFormation = {};
}

void EnglishPatherAgent::OnPathTargetChanged(Ref<IPathTarget> target) {
  const Ref<Agent> owner = agent();
  // Samples before passing the event on, so that this component's listeners find a direction and
  // distance for the new target. An empty target skips the sample but is still announced.
  if (target && owner && owner->navPos.Valid() && owner->brain)
    owner->brain->order->SampleOrder(owner->navPos, owner->orderDir, owner->orderDist);
  onPathTargetChanged(target);
}

void EnglishPatherAgent::SampleOrder(const NavPos& at, Vec3& dir, float& dist) {
  // Without a target the order is to stand: no direction and distance 0.
  dir = Vec3(0);
  dist = 0;
  // Each handle is tested once: a sample destroys nothing.
  const EnglishPatherSquad* pather = squadPather.Get();
  IPathTarget* const target = pather ? pather->target.Get() : nullptr;
  if (!target) return;
  // The field comes first, since `ModifyPath` decides from the field's distance whether to bend
  // the way to the slot.
  target->SampleDistanceDir(at, dir, dist);
  if (const EnglishFormationAgent* formation = agentFormation.Get())
    formation->ModifyPath(at, dir, dist);
}

EnglishPatherAgent::OrderDistance EnglishPatherAgent::SampleOrderDistance(const NavPos& at,
                                                                          FieldAt* known) const {
  Vec3 dir(0);
  float dist = 0;
  if (!squadPather || !squadPather->target) return {};
  // A field gives the same distance at the same place: a sample changes nothing.
  const IPathTarget* target = squadPather->target.Get();
  if (known && known->target == target) {
    dist = known->dist;
  } else {
    squadPather->target->SampleDistanceDir(at, dir, dist);
    if (known) *known = {target, dist};
  }
  const EnglishFormationAgent* formation = agentFormation.Get();
  // A place off the mesh casts nowhere.
  if (!formation || !formation->BendsAt(dist) || !at.GetTri()) return {dist, dist};
  // With the slot itself off the mesh, both distances are the field's, so `Resolve` gives the same
  // answer whichever way its cast goes.
  if (!formation->orderPos->navPos.GetTri()) return {dist, dist, formation};
  return {dist, Length(formation->ToSlot(at)), formation};
}

float EnglishPatherAgent::OrderDistance::Resolve(const NavPos& at) const {
  return formation && formation->SlotInSight(at) ? slot : field;
}

float EnglishPatherAgent::Movability() {
  const EnglishFormationAgent* slot = agentFormation.Get();
  const float formation = slot ? slot->movability : 1;
  // Falls as the way left grows: 2 at the goal, 1.1 at distance 0.5 and 0.2 at distance 1, before
  // the formation's own factor.
  return Lerp(2.0f, 0.2f, agent()->orderDist) * formation;
}

void EnglishPatherAgent::ApplyOrder() {
  Agent& owner = *agent();
  owner.walkDir = owner.orderDir;
  owner.speed = owner.maxSpeed * walkSpeed;
  Face();
  owner.movability = Movability();
}

// Unlike `ApplyOrder`, leaves speed and facing as they are.
void EnglishPatherAgent::ApplyWalk() {
  const Ref<Agent> owner = agent();
  owner->walkDir = owner->orderDir;
  owner->movability = Movability();
}

void EnglishPatherAgent::Face() {
  const Ref<Agent> owner = agent();
  bool squadArrived = false;
  if (const Squad* mySquad = squad().Get()) {
    FormationFound& last = formationFound;
    if (last.squad != mySquad->Id() || last.changes != mySquad->specialitiesChanged) {
      const auto found = mySquad->specialities.find(typeid(NavSpotFormationSquad));
      // A failed search is stored too, as an empty reference, so it is not repeated until the
      // squad or its change count differs.
      last = {mySquad->Id(), mySquad->specialitiesChanged,
              found != mySquad->specialities.end() ? found->second : Ref<SquadCoordinator>()};
    }
    if (last.held.Id().IsSet()) {
      // A squad keeps each coordinator under its own class, so this one is most often of that
      // class itself, which its type tells without a search of the class tree.
      SquadCoordinator* held = last.held.Get();
      const NavSpotFormationSquad* formation =
          held && typeid(*held) == typeid(NavSpotFormationSquad)
              ? static_cast<const NavSpotFormationSquad*>(held)
              : dynamic_cast<const NavSpotFormationSquad*>(held);
      if (formation) squadArrived = formation->arrived;
    }
  }
  // Blends from the slot's facing to the way ahead over one unit of distance. At distance 0.7 a
  // marching squad gives 0.5, halfway between the two; an arrived squad gives -1.3, clamped to 0,
  // so the soldier keeps the slot's facing and starts to turn away from it only when more than 2
  // off.
  const float t = owner->orderDist - (squadArrived ? 2.0f : 0.2f);
  const EnglishFormationAgent* slot = agentFormation.Get();
  const Vec3 slotDir = slot ? slot->orderPos->lookDir : Vec3(0, 0, 1);
  owner->LookInDirection(Lerp(slotDir, owner->orderDir, std::clamp(t, 0.0f, 1.0f)), kTurnSpeed,
                         kTurnThreshold);
}

void EnglishFormationAgent::Setup() {
  agentPather = agent()->GetComponentInChildren<EnglishPatherAgent>(Inactive::Include);
  orderPos = std::make_shared<OrderPos>();
  // The slot starts where the soldier stands, so until another place is written the way to it
  // leads nowhere else.
  orderPos->navPos = agent()->navPos;
  orderPos->component = this;
}

void EnglishFormationAgent::SwapOrders(EnglishFormationAgent& a, EnglishFormationAgent& b) {
  // The slots change hands whole, so the back pointers must be set again or each slot would name
  // its former soldier.
  std::swap(a.orderPos, b.orderPos);
  a.orderPos->component = &a;
  b.orderPos->component = &b;
}

void EnglishFormationAgent::ModifyPath(const NavPos& at, Vec3& dir, float& dist) const {
  // The cheap distance test runs before the cast. On this return the caller's direction and
  // distance stay the field's.
  if (!BendsAt(dist) || !SlotInSight(at)) return;
  const Vec3 v = ToSlot(at);
  dist = Length(v);
  // The distance keeps its full length while the direction is cut to at most 1: a slot 3 away
  // gives length 1, one 0.4 away gives 0.4.
  dir = ClampLength(v, 1);
}

}  // namespace skerwind
