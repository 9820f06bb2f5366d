/*
 * Takes a swordsman's axe from choosing a target, through preparing, to the throw. MaybeAct enters
 * the preparing state; MaybeStartThrow, called from there, from the swordsman's pursuing and
 * hunting states and from throwing neighbours, spends the axe and starts the clip, whose onThrow
 * calls ThrowAxe. All of them share target, which the release clears. Spending the last axe
 * switches off the search and removes the brain action.
 */
#include "game/units/ranged/axe_throwing.h"

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "game/squads/raiders/pirate.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/combat_audio.h"
#include "game/units/ranged/shootable.h"
#include "game/units/ranged/trajectory_utility.h"
#include "game/units/swordsman.h"
#include "game/world/ships/longship.h"

namespace skerwind {

DECLARE(AxeThrowing) {
  FIELDS(prepareSound, preferredDistance, ammo, throwingAxePrefab, trajectoryUtility,
         attackSettings);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"prepareSound"});
}

namespace {

constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;

}  // namespace

void AxeThrowing::Setup() {
  const Ref<Agent> owner = agent();
  swordsman = GetComponent<Swordsman>();
  lineOfSight = GetComponent<LineOfSight>();
  searching =
      AgentState::Create("SearchingForAxeTarget", owner->aliveAndGrounded, {.active = true});
  if (trajectoryUtility) trajectoryUtility->EnsureBuilt();
  if (lineOfSight) lineOfSight->SetupLineOfSight(trajectoryUtility, searching, this);
  // Becoming alive and grounded again restarts the search, unless the last axe is gone.
  owner->aliveAndGrounded->OnActivate.Add(this, [this] {
    if (hooked) searching->SetActive(true);
  });
  prepare = AgentState::Create("PreparingAxeThrow", owner->exclusives, {.exclusive = true});
  prepare->OnUpdate.Add(this, [this] { PreparingStep(); });
  axeThrowing = AgentState::Create("AxeThrowing", owner->exclusives, {.exclusive = true});
  axeThrowing->OnActivate.Add(this, [this] { ThrowStart(); });
  axeThrowing->OnUpdate.Add(this, [this] { ThrowingStep(); });
  axeThrowing->OnDeactivate.Add(this, [this] {
    if (const Ref<Agent> self = agent()) self->SetMoveAnimate(true);
  });
  if (swordsman) {
    swordsman->pursuing->OnActivate.Add(this, [this] {
      if (hooked) MaybeStartThrow();
    });
    swordsman->hunting->OnActivate.Add(this, [this] {
      if (hooked) MaybeStartThrow();
    });
  }
}

// Draws from the front of the list: 7 sightings give a third of 2 and draw with Range(0, 2), while
// 1 or 2 give 0 and take the first.
LineOfSight::Sight AxeThrowing::GetSight() {
  if (!lineOfSight || lineOfSight->Enemies().empty()) return {};
  const auto& enemies = lineOfSight->Enemies();
  const int third = static_cast<int>(enemies.size()) / 3;
  const int index = third > 0 ? Random::Range(0, third) : 0;
  return enemies[static_cast<size_t>(index)];
}

// The target is stored before the distance is checked, so a refusal can still leave one for
// MaybeStartThrow to use when the swordsman charges. A preparation that ended less than 2 seconds
// ago blocks a new one.
bool AxeThrowing::MaybeAct(Brain&) {
  if (ammo < 1) return false;
  // Aboard, the axe stays in the belt until the ship is about to beach.
  if (const Ref<Pirate> pirate = GetComponent<Pirate>();
      pirate && pirate->longship && pirate->longship->timeRemaining() > kAboardLead)
    return false;
  target = GetSight();
  if (!target.agent) return false;
  const Ref<Agent> self = agent();
  if (SqrDistance(target.agent->WChestPos(), self->WChestPos()) >
      preferredDistance * preferredDistance)
    return false;
  if (prepare->TimeSinceDeactivation() < 2) return false;
  prepare->SetActive(true);
  return true;
}

// Walks in proportion to the gap: with a preferred distance of 2, an enemy at 3 adds 1 toward it
// and one at 1.5 adds 0.5 away. Throwing is tried after 1 second, and preparing ends after 2, or
// at once when the enemy is nearer than half the preferred distance.
void AxeThrowing::PreparingStep() {
  const Ref<Agent> self = agent();
  if (lineOfSight) target = lineOfSight->Retarget(target);
  if (target.agent) {
    self->walkDir += self->enemyDir * (self->enemyDist - preferredDistance);
  } else {
    self->walkDir += self->enemyDir;
  }
  self->LookInDirection(self->enemyDir, kTurnSpeed, kTurnThreshold);
  if (self->enemyDist < preferredDistance * 0.5f || prepare->TimeSinceActivation() > 2) {
    prepare->SetActive(false);
  } else if (prepare->TimeSinceActivation() > 1) {
    MaybeStartThrow();
  }
}

// The refusals live here because several callers ask, some of them on each step. A target nearer
// than 0.4 (0.16 squared), or one the grid has no flight to, given as an impact time of 0, is
// turned down before an axe is spent.
void AxeThrowing::MaybeStartThrow() {
  if (ammo < 1 || !axeThrowing) return;
  const Ref<Agent> self = agent();
  if (!self || !self->IsAliveAndGrounded()) return;
  if (!target.agent) target = GetSight();
  if (!target.agent || !self->moveAnimateState->IsActive()) return;
  if (axeThrowing->IsActive() || axeThrowing->TimeSinceDeactivation() < 1) return;
  const Vec3 d = target.agent->WChestPos() - self->WChestPos();
  if (Dot(d, d) < 0.16f) return;
  const TrajectorySample s = trajectoryUtility->Sample(d);
  aimTime = s.impactTime();
  if (aimTime == 0) return;
  aimDir =
      Vec3(trajectoryUtility->GetShootDirection(d, TrajectoryUtility::Attribute::StartVelocity));
  // The axe is counted off as the clip starts, so a throw cut short before its release still costs
  // one.
  ammo -= 1;
  if (ammo < 1) OutOfAxes();
  axeThrowing->SetActive(true);
  if (!prepareSound.empty()) CombatAudio::Request(prepareSound, sceneObject);
}

// The callbacks stay attached to their states; clearing hooked is what makes them do nothing.
void AxeThrowing::OutOfAxes() {
  searching->SetActive(false);
  hooked = false;
  if (swordsman) swordsman->RemoveAction(this);
}

void AxeThrowing::ThrowStart() {
  const Ref<Agent> self = agent();
  self->PlayAnimation("Throw");
  self->SetMoveAnimate(false);
  self->onThrow = [this] { ThrowAxe(); };
  // The clip shares its name and events with the torch throw; a torch throw cut short before it
  // took up its torch must not light one in an axe thrower's hand now.
  self->onStartThrow = nullptr;
}

void AxeThrowing::ThrowingStep() {
  const Ref<Agent> self = agent();
  if (target.agent) {
    const Vec3 chest = self->WChestPos();
    const TrajectorySample s = trajectoryUtility->Sample(target.agent->WChestPos() - chest);
    const float g = s.impactTime();
    if (g != 0) {
      // The flight time to the target's present place scales its WalkDelta, and the grid is read
      // again for the shifted point. Once ThrowAxe has cleared target, the last aimDir stays and
      // the body keeps facing it.
      const Vec3 walked = target.agent->body ? target.agent->body->WalkDelta() : Vec3(0);
      const Vec3 aimPoint = target.agent->WChestPos() + walked * g;
      aimDir = Vec3(trajectoryUtility->GetShootDirection(
          aimPoint - chest, TrajectoryUtility::Attribute::StartVelocity));
      aimTime = g;
    }
  }
  // Neighbours are asked from 0.1 seconds into the throw, and those who start ask theirs in turn,
  // so a volley spreads outward. MaybeStartThrow turns down repeats while a throw runs and for 1
  // second after it.
  if (axeThrowing->TimeSinceActivation() > 0.1f && swordsman) {
    for (size_t i = 0; i < swordsman->adjecent.size(); ++i) {
      const Ref<Swordsman>& friendly = swordsman->adjecent[i];
      if (!friendly) continue;
      if (const Ref<AxeThrowing> other = friendly->GetComponentInChildren<AxeThrowing>())
        other->MaybeStartThrow();
    }
  }
  const Ref<Agent> enemy = self->EnemyAgent();
  if (enemy && self->TriCast(enemy)) {
    self->walkDir += self->enemyDir * (self->enemyDist - preferredDistance);
  } else {
    self->walkDir += self->enemyDir;
  }
  self->LookInDirection(aimDir, kTurnSpeed, kTurnThreshold);
  if (self->AnimationDone()) axeThrowing->SetActive(false);
}

void AxeThrowing::ThrowAxe() {
  const Ref<Agent> self = agent();
  // An exhausted pool has no axe to give: that throw is lost.
  const Ref<Shootable> axe =
      throwingAxePrefab ? throwingAxePrefab->GetInstance<Shootable>() : Ref<Shootable>();
  if (axe && self) {
    axe->transform->SetPosition(self->WChestPos());
    const Vec3 direction = aimDir + Random::InsideUnitSphere() * Length(aimDir) * 0.01f;
    axe->Shoot(self, direction, trajectoryUtility->settings, attackSettings, target.mask0,
               target.mask1);
  }
  target = {};
}

Vec3 AxeThrowing::GetPos(const Ref<Agent>&) { return agent()->wPos; }

Vec3 AxeThrowing::GetThreatDir(const Ref<Agent>& victim) {
  return Normalized(agent()->wPos - victim->wPos);
}

float AxeThrowing::GetThreatDistance(const Ref<Agent>& victim) {
  return SqrDistance(agent()->wPos, victim->wPos);
}

// During a throw and for 1 second after, the threat holds for whichever victim asks, even with the
// last axe spent and the search off.
bool AxeThrowing::GetTreatValid(const Ref<Agent>& victim) {
  if (axeThrowing && (axeThrowing->IsActive() || axeThrowing->TimeSinceDeactivation() < 1))
    return true;
  return lineOfSight && lineOfSight->GetTreatValid(victim);
}

void AxeThrowing::OnDestroy() {
  lineOfSight = {};
  swordsman = {};
  target = {};
  AgentComponent::OnDestroy();
}

}  // namespace skerwind
