#include "game/squads/raiders/pirate.h"

#include <algorithm>

#include "game/navigation/mesh/navigation_mesh.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/melee/disembark_attack.h"
#include "game/world/ships/longship.h"

namespace skerwind {
namespace {

/// How far a raider keeps off the deck's edge as it walks to the bow and steps off.
constexpr float kEdgeKeep = 0.4f;
constexpr float kStepOffInset = 0.3f;
/// How far short of the bow's edge a raider stops.
constexpr float kBowGap = 0.2f;
/// The slow drift of a raider at sea towards the middle of the deck.
constexpr float kDrift = 0.01f;
constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;
/// Below this order distance a raider at the bow steps off.
constexpr float kAtBow = 0.01f;

}  // namespace

DECLARE(Pirate) { FIELDS(onRemovedFromShip); }

void Pirate::AddToLongship(Ref<Longship> ship) {
  const Ref<Agent> owner = agent();
  longship = ship;
  ship->AddAgent(owner);
  owner->body->hopping->OnUpdate.Add(this, &Pirate::PirateUpdate);
  owner->groundedState->OnDeactivate.Add(this, &Pirate::RemoveFromShip);
  subscribed = true;
  // Aboard, this order comes before every other one, and stepping off before every other deed but
  // the leap from the bow, also when the template did not carry it and the brain was set up
  // without it.
  if (const Ref<Brain> brain = owner->brain) {
    std::erase(brain->orderList, static_cast<IAgentOrder*>(this));
    brain->orderList.insert(brain->orderList.begin(), this);
    std::erase(brain->actions, static_cast<IBrainAction*>(this));
    auto at = brain->actions.begin();
    while (at != brain->actions.end() && dynamic_cast<DisembarkAttack*>(*at)) ++at;
    brain->actions.insert(at, this);
    brain->order = &Brain::nullOrder;
    brain->PickNewOrder();
  }
}

void Pirate::PirateUpdate() {
  if (agent()->navPos.OnMain()) RemoveFromShip();
}

void Pirate::RemoveFromShip() {
  const Ref<Agent> owner = agent();
  StandOnOwnMesh();
  if (longship) longship->RemoveAgent(owner);
  longship = {};
  if (subscribed) {
    owner->groundedState->OnDeactivate.Remove(this, &Pirate::RemoveFromShip);
    owner->body->hopping->OnUpdate.Remove(this, &Pirate::PirateUpdate);
    subscribed = false;
  }
  if (const Ref<Brain> brain = owner->brain) {
    brain->RemoveAction(this);
    brain->PickNewOrder();
  }
  onRemovedFromShip();
}

// A unit stands in the space of the mesh it walks on, so one that has left the deck moves from the
// ship's space into the island's.
void Pirate::StandOnOwnMesh() {
  const Ref<Agent> owner = agent();
  const NavigationMesh* mesh = owner->navPos.GetNavigationMesh();
  if (!mesh || owner->transform->Parent() == mesh->transform) return;
  owner->transform->SetParent(mesh->transform, Keep::LocalPose);
  owner->transform->SetLocalPosition(owner->navPos.Pos());
  owner->wPos = owner->navPos.WPos();
}

bool Pirate::WantsControl() { return static_cast<bool>(longship); }

void Pirate::SampleOrder(const NavPos& at, Vec3& dir, float& dist) {
  if (longship && longship->landed) {
    dir = kForward - kEdgeKeep * at.GetBorderVector();
    const NavigationMesh* deck = at.GetNavigationMesh();
    const float bow = deck ? deck->bounds.center.z + deck->bounds.extents.z : 0;
    dist = (bow - at.Pos().z - kBowGap) + at.GetBorderDistance();
    return;
  }
  const NavPos& own = agent()->navPos;
  dir = kDrift * (own.GetBorderVector() - own.Pos());
  dist = 0;
}

void Pirate::ApplyWalk() {
  const Ref<Agent> owner = agent();
  owner->walkDir += owner->orderDir;
}

void Pirate::ApplyOrder() {
  ApplyWalk();
  const Ref<Agent> owner = agent();
  if (!longship) return;
  const NavigationMesh* deck = owner->navPos.GetNavigationMesh();
  const Vec3 border = Normalized(owner->navPos.GetBorderVector());
  const Vec3 away = deck ? deck->transform->TransformDirection(border) : border;
  owner->LookInDirection(longship->lookDir() - kStepOffInset * away, kTurnSpeed, kTurnThreshold);
}

bool Pirate::MaybeAct(Brain&) {
  const Ref<Agent> owner = agent();
  if (!longship || !longship->landed || owner->orderDist >= kAtBow) return false;
  const NavigationMesh* deck = owner->navPos.GetNavigationMesh();
  const Ref<Landing> landing = longship->landing();
  if (!deck || !landing) return false;
  const Vec3 q = owner->navPos.Pos() - kStepOffInset * Normalized(owner->navPos.GetBorderVector());
  const Vec3 w = deck->LocalToWorld(q);
  NavPos ashore = landing->navPos;
  ashore.SetWPos(w);
  owner->SetNavPos(ashore);
  RemoveFromShip();
  return true;
}

void Pirate::OnDestroy() {
  if (longship) longship->RemoveAgent(agent());
  longship = {};
}

}  // namespace skerwind
