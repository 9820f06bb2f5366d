/*
 * Runs an archer's cycle of standing ready, drawing, holding and loosing, for both sides. Setup
 * hangs the steps on agent states, so control moves as those switch: ReadyStep starts Shooting
 * inside Aiming, and when it ends the states fall back to Ready. During a shot ShootingStep sets
 * aimDirTarget, AimStep eases aimDir toward it and BowUpdate turns the bow to match. Neighbouring
 * archers read each other's holdTimer through the list on the squad's coordinator, which also
 * rations the lucky shots.
 */
#include "game/units/ranged/archery.h"

#include "game/units/standard.h"

#include "game/squads/player/english_squad.h"

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "game/squads/core/faction.h"
#include "game/squads/raiders/pirate.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/units/ranged/shootable.h"
#include "game/units/ranged/trajectory_utility.h"
#include "game/world/ships/longship.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Archer/Draw"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Archer/LetLoose"}};
}  // namespace

namespace skerwind {

DECLARE(ArcherSquadCoordinator) {}
DECLARE(Archery) {
  FIELDS(arrowPrefab, bowAimer, arrowAnim, aimInterpolator, spawnArrowOnAim, trajectoryCalculator,
         drawSound, shootSound, _archerySettings);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"drawSound", "shootSound"});
}

namespace {

constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;
constexpr float kTooClose = 0.3f;
constexpr float kRaiderBackOff = 1.2f;

}  // namespace

// The timer belongs to the squad, so one lucky release bars all its archers from another for at
// least 20 seconds. A lucky spread of 0.1 becomes 0.001. A call may use up the luck, so make just
// one per arrow.
float ArcherSquadCoordinator::GetSpread(float spread) {
  if (!squad || !squad->faction || squad->faction->side == Faction::Side::Viking) return spread;
  if (Time::Now() > luckyShotTime && Random::Value() < 0.4f) {
    luckyShotTime = Time::Now() + static_cast<float>(Random::Range(20, 30));
    return spread * 0.01f;
  }
  return spread;
}

void Archery::Setup() {
  Brain::Setup();
  const Ref<Agent> owner = agent();
  lineOfSight = GetComponent<LineOfSight>();
  pirate = GetComponent<Pirate>();
  if (!lineOfSight) lineOfSight = owner->GetComponentInChildren<LineOfSight>(Inactive::Include);
  if (trajectoryCalculator) trajectoryCalculator->EnsureBuilt();
  if (lineOfSight)
    lineOfSight->SetupLineOfSight(trajectoryCalculator, owner->aliveAndGrounded, this);
  if (const Ref<Squad> own = squad()) {
    _archerySquad = own->GetSquadCoordinator<ArcherSquadCoordinator>();
    _archerySquad->archers.push_back(this);
  }
  // Shooting is a child of Aiming: drawing and lowering the bow hang on Aiming, the timing and the
  // release on Shooting. When Shooting switches off, Aiming is left empty and follows, and the
  // emptied brain state brings Ready back.
  aiming = AgentState::Create("Aiming", brainState, {.exclusive = true});
  shooting = AgentState::Create("Shooting", aiming, {.exclusive = true});
  ready = AgentState::Create("Ready", brainState, {.active = true, .exclusive = true});

  shooting->OnActivate.Add(this, [this] {
    shootingSince = Time::Now();
    holdTimer = Time::Now() + archerySettings().holdTime;
  });
  shooting->OnUpdate.Add(this, [this] { ShootingStep(); });
  aiming->OnActivate.Add(this, [this] { DrawStep(); });
  aiming->OnUpdate.Add(this, [this] { AimStep(); });
  aiming->OnDeactivate.Add(this, [this] { LowerStep(); });
  brainState->OnEmpty.Add(this, [this] { ready->SetActive(true); });
  aiming->OnEmpty.Add(this, [this] { aiming->SetActive(false); });
  owner->aliveAndGrounded->OnUpdate.Add(this, [this] { BowUpdate(); });
  ready->OnUpdate.Add(this, [this] { ReadyStep(); });
}

void Archery::OnActingRanEmpty() {
  if (ready) ready->SetActive(true);
}

// The squad's level is the index, and an archer without a squad uses entry 0. The list needs an
// entry for each level in use, because at() throws past the end.
const Archery::ArcherySettings& Archery::archerySettings() {
  const Ref<Squad> own = squad();
  return _archerySettings.at(own ? static_cast<size_t>(own->level) : 0);
}

Ref<ArcherSquadCoordinator> Archery::archerySquad() { return _archerySquad; }

Vec3 Archery::ShootPos() const { return bowAimer ? bowAimer->Position() : transform->Position(); }

void Archery::ReadyStep() {
  const Ref<Agent> owner = agent();
  if (owner->beats->Hz16() && MaybeStartShooting()) return;
  if (owner->beats->Hz8() && MaybeAct()) return;
  const LineOfSight::Sight sight = lineOfSight ? lineOfSight->target() : LineOfSight::Sight{};
  if (owner->IsEnglish()) {
    if (sight) {
      order->ApplyWalk();
      owner->LookAt(sight.agent->wPos, kTurnSpeed, kTurnThreshold);
    } else {
      order->ApplyOrder();
    }
    return;
  }
  if (owner->enemyDist < kRaiderBackOff) {
    Vec3 away = -owner->enemyDir;
    if (owner->navPos.Valid() && owner->faction && owner->faction->presenceObj)
      away += 0.5f * owner->faction->Presence().SampleDirection(owner->navPos);
    owner->walkDir = away;
    owner->movability = 0.2f;
    owner->LookInDirection(owner->enemyDir, kTurnSpeed, kTurnThreshold);
    return;
  }
  if (sight && !AboardLandedShip()) {
    // A raider with a target in sight stands and shoots, except on a beached ship's deck, which
    // it keeps walking off.
    owner->walkDir = Vec3(0);
    owner->movability = 0.6f;
    return;
  }
  order->ApplyOrder();
}

bool Archery::AboardLandedShip() {
  // Found at set-up; an order given later is found when first needed.
  if (!pirate) pirate = GetComponent<Pirate>();
  return pirate && pirate->longship && pirate->longship->landed;
}

// A refusal leaves the archer in Ready, to try again on a later beat. The target has to be stored
// before Shooting switches on, since ShootingStep retargets from it and Shoot passes on its masks.
bool Archery::MaybeStartShooting() {
  const Ref<Agent> owner = agent();
  if (Time::Now() < coolDownTime || owner->enemyDist < kTooClose) return false;
  // Archers on the march shoot only once they are level with their banner.
  if (owner->enemyDist > 1 && owner->orderDist > 0.5f) {
    if (const Ref<EnglishSquad> own = enSquad()) {
      const Ref<Standard> banner = own->standard;
      const Ref<Agent> bearer = banner ? banner->agent() : Ref<Agent>();
      if (bearer && bearer != owner && owner->orderDist > bearer->orderDist) return false;
    }
  }
  if (!lineOfSight) return false;
  target = lineOfSight->target();
  if (!target.agent || target.agent->IsDead()) return false;
  shooting->SetActive(true);
  return true;
}

Ref<Shootable> Archery::TakeArrow() {
  if (!arrowPrefab) return {};
  return arrowPrefab->GetInstance<Shootable>();
}

void Archery::DrawStep() {
  const Ref<Agent> owner = agent();
  aimDir = bowAimer ? bowAimer->Forward() : owner->LookDir();
  if (owner->animator) owner->animator->SetBool("Aim", true);
  if (spawnArrowOnAim && !shootable) {
    // An exhausted pool nocks nothing; the release takes another chance.
    if (const Ref<Shootable> arrow = TakeArrow()) {
      // The parent comes first because the local values set after it are relative to it.
      arrow->transform->SetParent(arrowAnim ? arrowAnim : transform);
      arrow->transform->SetLocalPosition(Vec3(0));
      arrow->transform->SetLocalScale(Vec3(1));
      arrow->transform->SetLocalRotation(Quat(1, 0, 0, 0));
      shootable = arrow;
    }
  }
  CombatAudio::Request(drawSound, sceneObject);
}

void Archery::AimStep() {
  const Ref<Agent> owner = agent();
  owner->movability = 0.3f;
  // The target is a launch velocity, so aimDir carries speed as well as direction. Each frame
  // closes part of the gap, 0.16 of it at a delta of 0.02.
  aimDir = Lerp(aimDir, aimDirTarget, Time::Delta() * 8);
  owner->LookInDirection(aimDirTarget, kTurnSpeed, 0);
}

// Runs after a finished shot as well as a broken-off one. Shoot has by then emptied shootable, so
// only an arrow that was not loosed goes back to the pool.
void Archery::LowerStep() {
  const Ref<Agent> owner = agent();
  if (owner && owner->animator) owner->animator->SetBool("Aim", false);
  if (const Ref<Shootable> nocked = std::exchange(shootable, {})) nocked->ReturnToPool();
}

// aimInterpolator blends from rest to aim: at 0 the bow sits unrotated in its parent, at 1 it
// points along aimDir. A zero aimDir has no direction to turn to.
void Archery::BowUpdate() {
  if (!bowAimer) return;
  if (aimInterpolator == 0) {
    bowAimer->SetLocalRotation(Quat(1, 0, 0, 0));
    return;
  }
  if (aimDir == Vec3(0)) return;
  const Ref<Transform> parent = bowAimer->Parent();
  const Quat rest = parent ? parent->Rotation() : Quat(1, 0, 0, 0);
  bowAimer->SetRotation(Slerp(rest, LookRotation(aimDir), aimInterpolator));
}

void Archery::ShootingStep() {
  const float dt = Time::Delta();
  if (lineOfSight) target = lineOfSight->Retarget(target);
  if (target.agent) {
    AimAt(*trajectoryCalculator, target.agent->WChestPos(),
          target.agent->navPos.Valid() ? target.agent->navPos.Velocity() : Vec3(0));
  } else {
    shooting->SetActive(false);
  }
  // Each aiming neighbour within 1 that faces the same side pulls the release time toward its own
  // by at most dt. With holdTimer at 10, a neighbour's at 10.4 and dt 0.02, it becomes 10.02. The
  // archer meets itself in the list too, which changes nothing.
  if (_archerySquad) {
    const Vec3 here = agent()->wPos;
    const std::vector<Ref<Archery>>& archers = _archerySquad->archers;
    for (size_t i = 0; i < archers.size(); ++i) {
      const Ref<Archery>& other = archers[i];
      if (!other || !other->aiming || !other->aiming->IsActive()) continue;
      if (Dot(other->aimDir, aimDir) <= 0) continue;
      const Ref<Agent> otherAgent = other->agent();
      if (!otherAgent || SqrDistance(otherAgent->wPos, here) >= 1) continue;
      holdTimer = MoveTowards(holdTimer, other->holdTimer, dt);
    }
  }
  // Neighbours can pull the release earlier as well as later; this floor keeps a bow drawn at 10
  // from loosing before 10.5.
  if (shooting->IsActive()) holdTimer = std::max(holdTimer, shootingSince + minHoldTime);
  if (Time::Now() > holdTimer) {
    const float spread = _archerySquad ? _archerySquad->GetSpread(archerySettings().spread)
                                       : archerySettings().spread;
    const Vec3 direction = aimDir + Random::InsideUnitSphere() * Length(aimDir) * spread;
    Shoot(direction, trajectoryCalculator->settings);
    shooting->SetActive(false);
  }
}

// The first sample gives the flight time to where the target is now, the second aims at where it
// will be by then: a velocity of 2 and a flight of 0.5 lead by 1. With no valid flight the last
// aim stays.
bool Archery::AimAt(const TrajectoryUtility& trajectory, Vec3 pos, Vec3 velocity) {
  const Vec3 d = pos - ShootPos();
  TrajectorySample s = trajectory.Sample(d);
  if (velocity != Vec3(0)) s = trajectory.Sample(d + velocity * s.impactTime());
  if (s.valid()) aimDirTarget = s.startVelocity();
  return s.valid();
}

Ref<Shootable> Archery::Shoot(Vec3 direction, const ProjectileSettings& settings) {
  const Ref<Agent> owner = agent();
  const ArcherySettings& tuning = archerySettings();
  // The hold is taken off because the next draw adds it back, so cooldown is roughly the time from
  // release to release. With the defaults the wait is 0.6 to 1.4 seconds, then 1 second of
  // holding. It is set before an arrow is sought, so an empty pool costs the wait too.
  coolDownTime = Time::Now() + tuning.cooldown * Random::Range(0.8f, 1.2f) - tuning.holdTime;
  Ref<Shootable> arrow = std::exchange(shootable, {});
  if (!arrow) {
    arrow = TakeArrow();
    // With the pool exhausted there is nothing to loose this time.
    if (!arrow) return {};
    arrow->transform->SetPosition(ShootPos());
    arrow->transform->SetLocalScale(Vec3(1));
  }
  if (owner->animator) owner->animator->Play("Shoot_Shoot", 1, 0);
  CombatAudio::Request(shootSound, sceneObject);
  arrow->Shoot(owner, direction, settings, tuning.attackSettings, target.mask0, target.mask1);
  return arrow;
}

Vec3 Archery::GetPos(const Ref<Agent>& victim) { return agent()->wPos; }

float Archery::GetThreatDistance(const Ref<Agent>& victim) {
  return SqrDistance(agent()->wPos, victim->wPos);
}

// Averages the direction toward the archer with the reverse of the arrow's arrival. An archer on
// the -x side whose arrow drops straight down gives (-0.5, 0.5, 0), so steep fire lifts the
// direction and the result can be shorter than 1.
Vec3 Archery::GetThreatDir(const Ref<Agent>& victim) {
  const Vec3 here = agent()->wPos;
  const Vec3 a = Normalized(here - victim->wPos);
  const Vec4 impact = trajectoryCalculator
                          ? trajectoryCalculator->GetShootDirection(
                                victim->wPos - here, TrajectoryUtility::Attribute::ImpactVelocity)
                          : Vec4(0);
  const Vec3 b = Normalized(Vec3(impact));
  return (a - b) / 2.0f;
}

bool Archery::GetTreatValid(const Ref<Agent>& victim) {
  return lineOfSight && lineOfSight->GetTreatValid(victim);
}

void Archery::OnDestroy() {
  if (const Ref<Shootable> nocked = std::exchange(shootable, {})) nocked->ReturnToPool();
  // The archer has to leave the list while it still holds the coordinator, or its neighbours would
  // go on finding it there.
  if (_archerySquad) std::erase(_archerySquad->archers, Ref<Archery>(this));
  lineOfSight = {};
  target = {};
  _archerySquad = {};
  Brain::OnDestroy();
}

}  // namespace skerwind
