/*
 * Takes one soldier through a stay in a house. The entering state takes it off the navigation
 * mesh, and Update then moves it by hand through the door; once inside it is hidden, healed and
 * reported to the location, which may send it straight out again. Leaving puts it back on the mesh
 * near the entrance. If it dies while it still has a location, its final death is reported there.
 */
#include "game/squads/replenish/replenish_component.h"

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/heroes/look/flag_pole.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/units/agent.h"
#include "game/units/death.h"

namespace skerwind {

DECLARE(ReplenishComponent) {}

void ReplenishComponent::Setup() {
  const Ref<Agent> owner = agent();
  replenishState = AgentState::Create("Replenishing", owner->navigationState, {.exclusive = true});
  indoors = AgentState::Create("Indoors", replenishState, {.exclusive = true});
  entering = AgentState::Create("Entering", replenishState, {.exclusive = true});
  indoors->OnChange.Add(this, [this](bool on) { IndoorsChange(on); });
  entering->OnChange.Add(this, [this](bool on) {
    if (on) agent()->SetNavPos(NavPos::Empty());
  });
  if (owner->deadState)
    owner->deadState->OnChange.Add(this, [this](bool on) { OnDeadChanged(on); });
  owner->onFinalDeath.Add(this, [this] { OnFinalDeath(); });
  flagPole = owner->GetComponentInChildren<FlagPole>(Inactive::Include);
}

void ReplenishComponent::EnterReplenishLocation(Ref<SquadReplenishLocation> house) {
  location = house;
  entering->SetActive(true);
}

Vec3 ReplenishComponent::EntryGoal(Vec3 door, Vec3 forward, Vec3 position) {
  const Vec3 inside = door + forward * kInsideDepth;
  const float d = Dot(forward, door - position);
  // d is how far the soldier still is before the door. From 0.1 before it the goal is the door
  // itself, level with it the goal is halfway in, and 0.1 past it the inside point. The soldier so
  // lines up with the doorway before it turns inward.
  const float w = Clamp01((0.1f - d) / 0.2f);
  return Lerp(door, inside, w);
}

void ReplenishComponent::Update() {
  if (!IsEntering() || !location || !location->entranceTransform) return;
  const Ref<Agent> owner = agent();
  const Vec3 door = location->entranceTransform->Position();
  const Vec3 forward = location->entranceTransform->Forward();
  const Vec3 inside = door + forward * kInsideDepth;
  const Vec3 here = owner->transform->Position();
  const Vec3 goal = EntryGoal(door, forward, here);
  const Vec3 next = MoveTowards(here, goal, owner->speed * Time::Delta());
  owner->transform->SetPosition(next);
  owner->wPos = next;
  // The limit is squared: a soldier counts as in when it is less than 0.03 from the inside point.
  if (SqrDistance(next, inside) >= kInsideSqr) return;
  if (flagPole) flagPole->Plant(location->flagTransform);
  // The flag is planted before this, as going indoors switches the soldier's object off.
  // AgentEntered comes last, since it may turn the soldier away at once through
  // ExitReplenishLocation.
  indoors->SetActive(true);
  owner->FillHealth();
  location->AgentEntered(this);
}

void ReplenishComponent::ExitReplenishLocation(Ref<SquadReplenishLocation> house) {
  const Ref<Agent> owner = agent();
  if (house && house->entranceTransform && owner) {
    NavPos out = house->entranceNavPos;
    out.MoveTo(out.Pos() +
               (house->entranceTransform->Forward() + Random::InsideUnitSphere()) * kInsideDepth);
    // The nav position is scattered around a point near the entrance while the body starts at the
    // door, so soldiers leaving in turn do not all head for one spot.
    owner->SetNavPos(out);
    owner->transform->SetPosition(house->entranceTransform->Position());
    owner->wPos = house->entranceTransform->Position();
    owner->groundedState->SetActive(true);
    // Forgetting the house here keeps a later death outside from being reported to it.
    location = {};
  }
  if (flagPole) flagPole->Collect();
}

void ReplenishComponent::IndoorsChange(bool isIndoors) {
  const Ref<Agent> owner = agent();
  if (!owner || owner->IsDead()) return;
  owner->sceneObject->SetActive(!isIndoors);
}

void ReplenishComponent::OnDeadChanged(bool dead) {
  if (!dead || !IsReplenishing()) return;
  // Inactive parts are searched too, because a soldier indoors has its object switched off.
  if (const Ref<Death> death = agent()->GetComponentInChildren<Death>(Inactive::Include))
    death->Die();
}

void ReplenishComponent::OnFinalDeath() {
  if (!location) return;
  const Ref<SquadReplenishLocation> house = location;
  // Cleared before the call, so the house is told once even if the call leads back here.
  location = {};
  house->AgentDied(agent());
}

}  // namespace skerwind
