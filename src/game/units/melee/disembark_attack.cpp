/*
 * Makes a raider leap from a landed ship and strike those round the spot where he comes down.
 * MaybeAct waits until ship, raider and enemy are in place, then picks a landing point and starts
 * the crouch clip, whose event calls PlungeJump. PlungeJump may shift the point to a defender
 * close by and starts the flight, which ends in OnLand with the blows. AttackUpdate gives control
 * back to the brain when the attack clip is over. landPos and faceDirection carry the aim from one
 * step to the next.
 */
#include "game/units/melee/disembark_attack.h"

#include <algorithm>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/transform.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/faction.h"
#include "game/squads/raiders/pirate.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/units/agent.h"
#include "game/units/agent_enumerators.h"
#include "game/units/combat_audio.h"
#include "game/units/melee/jump_component.h"
#include "game/units/ranged/projectile_math.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/ships/longship.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Jump"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Land"}};
}  // namespace

namespace skerwind {

DECLARE(DisembarkAttack) {
  FIELDS(soundLaunchID, soundLandID, attackAnimId, plungeJumpId);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"soundLaunchID", "soundLandID"});
  OPERATIONS(PlungeJump);
}

namespace {

constexpr float kBorderKeep = 0.3f;
constexpr float kSeaKeep = 0.1f;
constexpr float kSnatchReach = 1.0f;  ///< A defender this near at the leap is landed on.
constexpr float kSnatchGap = 0.1f;
constexpr float kSnatchBorderKeep = 0.2f;

}  // namespace

void DisembarkAttack::Setup() {
  jumpComponent = LeapHooks::SetUp(*this, leapStates, [this] { AttackUpdate(); });
  FindPirate();
}

void DisembarkAttack::FindPirate() {
  // Called from Setup and again from MaybeAct until a Pirate turns up. Stopping here once it is
  // found keeps the handler from being added twice.
  if (pirate) return;
  pirate = GetComponent<Pirate>();
  if (pirate) removedHandler = pirate->onRemovedFromShip.Add(this, [this] { Withdraw(); });
}

void DisembarkAttack::Withdraw() {
  if (const Ref<Agent> owner = agent(); owner && owner->brain) owner->brain->RemoveAction(this);
}

Vec3 DisembarkAttack::WorldBorder() {
  const Ref<Agent> owner = agent();
  const Vec3 border = owner->navPos.GetBorderVector();
  const NavigationMesh* mesh = owner->navPos.GetNavigationMesh();
  // The border vector is local to the mesh, which may be a turned ship's deck, so it is rotated
  // into world space before use with world positions.
  return mesh ? mesh->transform->TransformDirection(border) : border;
}

bool DisembarkAttack::MaybeAct(Brain& brain) {
  FindPirate();
  const Ref<Longship> ship = pirate ? pirate->longship : Ref<Longship>();
  if (!ship) {
    // Without a ship the action is removed for good, whereas the checks below only return false
    // and are tried again at the next call.
    brain.RemoveAction(this);
    return false;
  }
  if (!ship->landed) return false;
  const Ref<Agent> owner = agent();
  if (owner->orderDist > kAtBow) return false;
  if (ship->targetEnemyDist > kEnemyReach) return false;
  const Ref<Landing> landing = ship->landing();
  if (!landing || !landing->navPos.Valid()) return false;
  NavPos at = landing->navPos;
  // The aim is the raider's own position moved by the ship's direction to the enemy, then drawn
  // back by 0.3 of the border vector and 0.1 of the landing's direction.
  at.SetWPos(owner->wPos + ship->targetEnemyDir - WorldBorder() * kBorderKeep -
             landing->dir * kSeaKeep);
  landPos = at;
  faceDirection = -landing->dir;
  // PlungeJump goes ahead only while this state is active, so it has to be on before the clip can
  // raise its event.
  leapStates.prepare->SetActive(true);
  owner->PlayAnimation(plungeJumpId, [this] { PlungeJump(); });
  owner->SetDirection(landPos.WPos() - owner->wPos);
  // Removed as soon as the crouch begins, so a leap that is broken off is not tried again.
  brain.RemoveAction(this);
  return true;
}

void DisembarkAttack::CancelAttack() {
  if (!IsEnabled()) return;
  // A raider who is dead or off the ground is left in the state he is in.
  if (const Ref<Agent> owner = agent(); owner && owner->brain && owner->IsAliveAndGrounded())
    owner->brain->brainState->SetActive(true);
}

void DisembarkAttack::PlungeJump() {
  const Ref<Agent> owner = agent();
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  IProjectileSolver* solver = prefabs ? prefabs->disembarkProjectileSolver.Get() : nullptr;
  // Only a raider still crouching leaps; a stun or a blow may have taken the clip over.
  if (!solver || !leapStates.prepare->IsActive() || !landPos.Valid()) return;
  const Ref<Faction> enemy = owner->faction ? owner->faction->enemy : Ref<Faction>();
  if (enemy && enemy->presenceObj) {
    try {
      Vec3 direction(0);
      float distance = 3.4028235e38f;
      triflow::Data found;
      // Sampling may throw, and the handler below then leaves landPos as MaybeAct set it. A
      // defender found here replaces that point only when closer than kSnatchReach.
      enemy->Presence().SampleFullData(landPos, distance, direction, found);
      const Vec3 d = found.navPos.Valid() ? found.navPos.WPos() - owner->wPos : Vec3(1e3f);
      if (found.navPos.Valid() && Dot(d, d) < kSnatchReach * kSnatchReach) {
        landPos = found.navPos;
        Vec3 toRaider = owner->wPos - landPos.WPos();
        const float length = Length(toRaider);
        // Aims 0.1 short of the defender, on the raider's side: from 0.8 away the offset is scaled
        // by 0.1 / 0.8 = 0.125. A shorter offset is kept as it is, which also avoids dividing by
        // zero.
        if (length > kSnatchGap) toRaider *= kSnatchGap / length;
        landPos.SetWPos(landPos.WPos() + toRaider - WorldBorder() * kSnatchBorderKeep);
        owner->SetDirection(landPos.WPos() - owner->wPos);
      }
    } catch (const std::exception&) {
      // No field yet: keep the point chosen at the bow.
    }
  }
  // Blends the facing chosen at the bow with the direction of the leap; OnLand uses the result as
  // the main part of each blow's direction.
  faceDirection = Normalized(faceDirection + Normalized(landPos.WPos() - owner->wPos));
  leap.Leap(*this, *jumpComponent, landPos, *solver, [this] { OnLand(); }, soundLaunchID);
}

void DisembarkAttack::OnLand() {
  const Ref<Agent> owner = agent();
  // Has to come before the attack state is activated below, because it activates brainState, which
  // AttackUpdate is meant to do only once the clip is over.
  CancelAttack();
  leap.Landed(*jumpComponent);
  const Vec3 centre = owner->ChestPos() + owner->transform->Forward() * 0.1f;
  owner->PlayAnimation(attackAnimId);
  if (owner->animator) owner->animator->Advance(0);
  leapStates.attack->SetActive(true);
  CombatAudio::Request(soundLandID, sceneObject);
  const float mass = owner->Mass();
  const Ref<CloseCombatBrain> brain = GetComponent<CloseCombatBrain>();
  const Ref<Faction> enemy = owner->faction ? owner->faction->enemy : Ref<Faction>();
  // The blows may set off more, which would refill the shared list: walk a copy.
  std::vector<Ref<Agent>> struck;
  // The order matters: the blow weakens from one victim to the next, so those first in the sorted
  // list take the most.
  if (enemy) struck = AgentEnumerators::GetStaticListRadiusSorted(centre, kBlowRadius, enemy);
  // Empty references go first, since the front entry is passed to GetAttack.
  std::erase_if(struck, [](const Ref<Agent>& a) { return !a; });
  if (!struck.empty() && brain) {
    // One blow is made for the first victim and then reused, changed a little, for the rest.
    skerwind::Attack blow = brain->GetAttack(struck.front());
    blow.stun() *= 3;
    blow.knockback() *= 1.2f;
    for (const Ref<Agent>& victim : struck) {
      if (!victim) continue;
      blow.pos = (victim->WChestPos() + owner->WChestPos()) * 0.5f;
      // Mostly the facing, with a share of 0.3 towards the victim, so that those to either side
      // are pushed apart.
      blow.direction =
          faceDirection +
          Normalized(victim->transform->Position() - owner->transform->Position()) * 0.3f;
      victim->DealDamage(blow);
      // Against what GetAttack gave, the first three victims take stun times 3, 1.8 and 1.08,
      // knockback times 1.2, 0.96 and 0.768, and damage times 1, 0.1 and 0.01.
      blow.knockback() *= 0.8f;
      blow.stun() *= 0.6f;
      blow.damage() *= 0.1f;
    }
  }
  if (const Ref<CameraShaker> shaker = CameraShaker::Instance()) shaker->ShakeOnce(mass * 0.02f);
}

void DisembarkAttack::AttackUpdate() {
  const Ref<Agent> owner = agent();
  if (owner->AnimationDone() && owner->brain) owner->brain->brainState->SetActive(true);
}

void DisembarkAttack::OnDestroy() {
  // The handler captures this, so it must not outlive the component on a Pirate that stays.
  if (pirate) pirate->onRemovedFromShip.Remove(removedHandler);
  pirate = {};
  leap.trail = {};
}

}  // namespace skerwind
