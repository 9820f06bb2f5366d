/*
 * Runs one pike man through two nested choices: pike up or down, and while down, ready, charging
 * or stabbing. UpdateSpearPos picks the target and the ideal direction, SpearRotationUpdate swings
 * the visible tip after it, and LateUpdate writes the result to the aim node and the animator.
 * Charging draws the pike back until a thrust would reach, and stabbing drives it out and calls
 * Hit. The squad coordinator supplies the shared enemy direction and distance, and the list of
 * comrades used for claims and for breaking the line.
 */
#include "game/units/melee/spear.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/render/effects/reusable_effect.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/foundation/math/extra_math.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/render/units/batched_sprite.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/melee/spear_squad_coordinator.h"

namespace {
// Sounds named in the header; a blow's sound is its weapon's name and "/Hit" or "/Kill".
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Spear/Swing"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Spear/Hit"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Spear/Kill"}};
}  // namespace

namespace skerwind {

DECLARE(Spear) {
  FIELDS(attackSettings, rechargeTime, spearLength, spearAim, spearAnim, swingSound, spearSound);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"swingSound"});
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound, {"/Hit", "/Kill"}}, {"spearSound"});
}

namespace {

constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;
constexpr float kChargeDistance = 2.5f;
// Larger than kChargeDistance, so an enemy at 2.7 neither starts a charge nor ends one, and the
// man does not flicker between the two states.
constexpr float kReadyAgain = 3;
constexpr float kSharpTurnWait = 0.3f;
constexpr int kMostBroken = 3;

using ExtraMath::RemapValue;

// Never overshoots: from 0.5 to 0 in steps of 0.2 it gives 0.3, 0.1 and then exactly 0.
float MoveTowardsValue(float from, float to, float step) {
  return std::abs(to - from) <= step ? to : from + std::copysign(step, to - from);
}

Vec3 MoveTowardsVector(Vec3 from, Vec3 to, float step) {
  const Vec3 d = to - from;
  const float length = Length(d);
  return length <= step || length == 0 ? to : from + d / length * step;
}

}  // namespace

int Spear::Level() {
  const Ref<Squad> owner = squad();
  return owner ? owner->level : 0;
}

// Levels past the end of the list use its last entry. The list must not be empty, since at()
// throws then.
AttackSettings Spear::AttackSetting() {
  return attackSettings.at(std::min<size_t>(Level(), attackSettings.size() - 1));
}

float Spear::ActualRechargeTime() {
  return rechargeTime.at(std::min<size_t>(Level(), rechargeTime.size() - 1));
}

// As long as the pike, not a unit vector.
Vec3 Spear::SpearDir() const { return spearAim->Forward() * spearLength; }
Vec3 Spear::SpearTip() const { return spearAim->Position() + SpearDir(); }
Vec3 Spear::SpearMidPos() const { return spearAim->Position() + SpearMidDir(); }
Vec3 Spear::SpearAnimTip() const { return spearAnim->TransformPoint(Vec3(0, 0, spearLength)); }

void Spear::SetIdealSpearTipDir(Vec3 value) { _idealSpearTipDir = Normalized(value); }

void Spear::SetSpearForward(float value) {
  if (value == _spearForward) return;
  _spearForward = value;
  // LateUpdate passes the value to the animator only when this is set.
  _spearForwardDirty = true;
}

Ref<SpearSquadCoordinator> Spear::SpearSquad() { return _spearSquad; }

void Spear::Setup() {
  Brain::Setup();
  if (const Ref<Squad> owner = squad())
    _spearSquad = owner->GetSquadCoordinator<SpearSquadCoordinator>();
  const StateOptions inactive{.exclusive = true};
  spearUp = AgentState::Create("SpearsUp", brainState, inactive);
  spearDown = AgentState::Create("SpearsDown", brainState, inactive);
  stabbing = AgentState::Create("Stabbing", spearDown, inactive);
  charging = AgentState::Create("Charging", spearDown, inactive);
  ready = AgentState::Create("Ready", spearDown, inactive);
  if (spearAnim)
    spearSprite = spearAnim->sceneObject->GetComponentInChildren<BatchedSprite>(Inactive::Include);

  stabbing->OnUpdate.Add(this, [this] { StabbingUpdate(); });
  charging->OnUpdate.Add(this, [this] { ChargingUpdate(); });
  ready->OnUpdate.Add(this, [this] { ReadyUpdate(); });
  spearDown->OnActivate.Add(this, [this] {
    // Clearing the wait lets UpdateSpearPos run at once, and starting lastDir from the squad's
    // direction keeps the first aim near it from being refused as a sharp turn.
    waitTil = 0;
    lastDir = _spearSquad ? _spearSquad->enemyDir : Vec3(0);
    UpdateSpearPos();
    if (_spearSquad) _spearSquad->OnSpearDown();
  });
  spearDown->OnUpdate.Add(this, [this] { SpearsDownUpdate(); });
  spearDown->OnDeactivate.Add(this, [this] { SetIdealSpearTipDir(Vec3(0, 1, 0)); });
  spearDown->OnChange.Add(this, [this](bool on) {
    const Ref<Agent> owner = agent();
    owner->SetDangerous(on);
    if (owner->animator) owner->animator->SetBool("Spear", on);
  });
  // Lowering the pike without choosing a child state ends up in ready.
  spearDown->OnEmpty.Add(this, [this] { ready->SetActive(true); });
  spearUp->OnActivate.Add(this, [this] { SetIdealSpearTipDir(Vec3(0, 1, 0)); });
  spearUp->OnUpdate.Add(this, [this] { SpearsUpUpdate(); });
  spearUp->SetActive(true);
  // OnPathTargetChanged only switches spearDown off and relies on this to bring spearUp in.
  brainState->OnEmpty.Add(this, [this] { spearUp->SetActive(true); });
}

void Spear::SpearsUpUpdate() {
  const Ref<Agent> owner = agent();
  order->ApplyOrder();
  const bool dangerous = owner->enemyData.dangerous;
  const float a = dangerous ? 0.8f * spearLength : 0.2f;
  const float b = dangerous ? spearLength + 0.8f : 0.4f;
  // Backs away from the enemy, more strongly the nearer it is. With a 0.6 pike and a dangerous
  // enemy the push runs from 2 at 0.48 to 0 at 1.4, so at 0.94 it is 1.
  owner->walkDir -= owner->enemyDir * RemapValue(owner->enemyDist, a, b, 2, 0);
  SetSpearForward(MoveTowardsValue(_spearForward, 0, 2 * Time::Delta()));
  if (_spearSquad && _spearSquad->spearsDown->IsActive()) {
    // A dangerous enemy already this close keeps the pike up; otherwise it comes down only once
    // the man stands on his slot.
    if (dangerous && owner->enemyDist <= spearLength + 0.7f) return;
    if (owner->orderDist < 0.1f) spearDown->SetActive(true);
  }
}

// Runs for all three lowered states, next to the update of whichever child is active.
void Spear::SpearsDownUpdate() {
  const Ref<Agent> owner = agent();
  order->ApplyWalk();
  owner->LookInDirection(_idealSpearTipDir, kTurnSpeed, kTurnThreshold);
  if (owner->enemyDist < spearLength && _spearSquad) {
    owner->walkDir -= _spearSquad->enemyDir *
                      RemapValue(owner->enemyDist, 0.5f * spearLength, spearLength, 0.5f, 0);
  }
  // Raised only when more than 1 from the slot but lowered within 0.1 of it, so small shoves do
  // not toggle the pike.
  if (owner->beats->Hz2() && owner->orderDist > 1) spearUp->SetActive(true);
}

void Spear::ReadyUpdate() {
  const Ref<Agent> owner = agent();
  SetSpearForward(MoveTowardsValue(_spearForward, 0, 4 * Time::Delta()));
  if (owner->beats->Hz1()) UpdateSpearPos();
  if (owner->beats->Hz2()) {
    // No charge starts during the short hold after a sharp turn, while the aim is still the old
    // one.
    if (_spearSquad && _spearSquad->enemyDist < kChargeDistance && Time::Now() > waitTil) {
      charging->SetActive(true);
      return;
    }
    // The charging and stabbing updates do not look at the squad's raised state, so a man in the
    // middle of a fight obeys it only once he is back here.
    if (_spearSquad && _spearSquad->spearsUp->IsActive()) spearUp->SetActive(true);
  }
}

void Spear::ChargingUpdate() {
  const Ref<Agent> owner = agent();
  // Closes a share of the gap each frame: at 0.02 seconds a frame that is a fifth, so from 0 the
  // pike passes -0.9 on the eleventh frame.
  SetSpearForward(Lerp(_spearForward, -1.0f, 10 * Time::Delta()));
  UpdateSpearPos();
  owner->speed = 0.5f;
  if (owner->beats->Hz2() && _spearSquad && _spearSquad->enemyDist > kReadyAgain) {
    ready->SetActive(true);
    return;
  }
  // A thrust needs the pike drawn back, the recharge time since the last stab to have passed, and
  // a target.
  if (_spearForward > -0.9f || stabbing->TimeSinceDeactivation() <= ActualRechargeTime() || !target)
    return;
  const Vec3 lead =
      target->ChestPos() +
      ((target->body ? target->body->WalkDelta() : Vec3(0)) + target->velocity) * 0.1f;
  // Tested on the aim node, because the animated node is drawn back at this moment. Hit uses the
  // animated one.
  if (TestHit(lead, spearAim) && !EnemyClaimed(target)) stabbing->SetActive(true);
}

void Spear::StabbingUpdate() {
  const Ref<Agent> owner = agent();
  owner->speed = 0.3f;
  owner->movability = 0.5f;
  owner->LookInDirection(SpearDir(), kTurnSpeed, kTurnThreshold);
  // Runs from 1 down to 0 over a tenth of a second. The fifth power puts most of the thrust early:
  // halfway, 0.5 becomes about 0.03 and the pike is already at 0.94 of its range from -1 to 1.
  stabAnim = RemapValue(stabbing->TimeSinceActivation(), 0.1f, 0, 0, 1);
  SetSpearForward(Lerp(1.0f, -1.0f, std::pow(stabAnim, 5.0f)));
  // Blows land only in the last fifth, when the pike is almost fully out. The test repeats each
  // frame until one lands.
  if (stabAnim < 0.2f && Hit()) {
    // Dropping the target makes UpdateSpearPos find one again before the next thrust.
    target = {};
    charging->SetActive(true);
    SetSpearForward(_spearForward - 0.2f);
    return;
  }
  // A miss keeps the target.
  if (stabAnim <= 0) charging->SetActive(true);
}

bool Spear::TestHit(Vec3 enemyPos, const Ref<Transform>& spearTransform) const {
  if (!spearTransform) return false;
  // In pike lengths from the node. With a 0.6 pike, a chest 0.6 ahead and 0.24 aside gives 0.64 +
  // 0.25 = 0.89, a hit; at 0.3 aside the sum is 1.25, a miss.
  const Vec3 p = spearTransform->InverseTransformPoint(enemyPos) / spearLength;
  const float x = 2 * p.x, y = 2 * p.y, z = p.z - 0.5f;
  return x * x + y * y + z * z < 1;
}

bool Spear::Hit() {
  const Ref<Agent> owner = agent();
  const Ref<Agent> enemy = owner->EnemyAgent();
  // One man who is both target and nearest enemy takes a single blow at two thirds. If they
  // differ, the target takes the full blow and the other half of one.
  const float scale = target != enemy ? 1.0f : 2.0f / 3.0f;
  bool struck = false;
  // The blows can kill and so clear references: hold on to both victims first.
  const Ref<Agent> aimed = target;
  if (aimed && TestHit(aimed->ChestPos(), spearAnim)) {
    Attack blow = GetAttack(aimed);
    blow.settings = blow.settings * scale;
    aimed->DealDamage(blow);
    struck = true;
  }
  if (aimed != enemy && enemy && TestHit(enemy->ChestPos(), spearAnim)) {
    Attack blow = GetAttack(enemy);
    blow.settings = blow.settings * (scale * 0.5f);
    enemy->DealDamage(blow);
    struck = true;
  }
  return struck;
}

Attack Spear::GetAttack(Ref<Agent> victim) {
  const Vec3 f = spearAim->Forward();
  const Vec3 p0 = spearAnim->Position();
  const Vec3 c = victim->ChestPos();
  // Drops the chest onto the pike's line, steps back by the victim's radius, then goes 30% of the
  // way to the chest. For a chest 0.6 along and 0.2 aside with radius 0.1, the point is 0.53 along
  // and 0.06 aside.
  const Vec3 point = Lerp(p0 + f * (Dot(f, c - p0) - victim->Radius()), c, 0.3f);
  Attack made(AttackSetting(), f, point, Ref<Component>(this), squad(), spearSound);
  made.effect = PrefabManager::Instance()->hitEffect;
  return made;
}

bool Spear::EnemyClaimed(const Ref<Agent>& enemy) {
  if (!enemy || !_spearSquad) return false;
  float left = enemy->health;
  for (size_t i = 0; i < _spearSquad->spears.size(); ++i) {
    const Ref<Spear> other = _spearSquad->spears[i];
    if (!other || other->target != enemy || !other->stabbing->IsActive()) continue;
    left -= other->AttackSetting().damage;
    // Strictly below zero: health 2 against two stabs of 1 leaves 0 and is not yet claimed.
    // ChargingUpdate asks before its own stab starts, so the man does not count himself.
    if (left < 0) return true;
  }
  return false;
}

// Each early return keeps the previous target and aim.
void Spear::UpdateSpearPos() {
  const Ref<Agent> owner = agent();
  if (!owner->enemyData.Valid() || Time::Now() < waitTil) return;
  if (const Ref<Agent> enemy = owner->EnemyAgent(); enemy && !enemy->IsAliveAndGrounded()) return;
  if (!owner->navPos.Valid() || !owner->faction || !owner->faction->enemy) return;
  spearNavPos = owner->navPos;
  const Vec3 squadDir = _spearSquad ? _spearSquad->enemyDir : Vec3(0);
  // The squad's shared direction is mixed in so that neighbouring pikes point much the same way.
  const Vec3 v = Normalized(squadDir * 0.7f + owner->enemyDir) * spearLength;
  const Edge* edge = nullptr;
  // Walks the tip's spot over the mesh, so the enemy presence is sampled on ground that can be
  // reached from the man.
  spearNavPos.MoveTo(spearNavPos.Pos() + v, edge);
  const triflow::Data data = owner->faction->enemy->Presence().SampleData(spearNavPos);
  const Ref<Brain> enemyBrain = data.brain();
  target = enemyBrain ? enemyBrain->agent() : Ref<Agent>();
  Vec3 dir = spearNavPos.Pos() - owner->LPos();
  if (target) {
    const Vec3 toE = data.navPos.Pos() - owner->LPos();
    // Points straight at the target only if it is within about 2.2, on the squad's front side and
    // in a clear line over the mesh.
    if (Dot(toE, toE) < 5 && Dot(toE, squadDir) > 0 && spearNavPos.TriCast(data.navPos)) {
      dir = toE;
      edge = nullptr;
    }
  } else if (data.navPos.Valid() && owner->navPos.TriCast(data.navPos)) {
    const Vec3 to = data.navPos.Pos() - owner->LPos();
    dir += data.dir * RemapValue(Dot(to, to), 0.5f, 3, 0.5f, 0);
  }
  dir = Normalized(dir);
  // Both are near unit length, so this refuses turns of more than roughly 66 degrees. lastDir is
  // stored even then, so the same direction is accepted once the wait is over.
  if (Dot(dir, lastDir) > 0.4f) {
    discrepancy = edge && edge->Wall() ? 1 - Length(dir) / spearLength : 0;
    dir.y *= 1.4f;
    SetIdealSpearTipDir(dir);
  } else {
    waitTil = Time::Now() + kSharpTurnWait;
  }
  lastDir = dir;
}

// A damped spring: the goal moves at a limited speed, the tip is pulled after it and overshoots a
// little, and the man's own walking makes it trail behind.
void Spear::SpearRotationUpdate(float dt) {
  const Ref<Agent> owner = agent();
  interpolatedTip = MoveTowardsVector(interpolatedTip, _idealSpearTipDir, 4 * dt);
  movingTipVelocity +=
      (interpolatedTip + Vec3(0, std::max(discrepancy, 0.0f), 0) - movingTip) * (80 * dt);
  if (owner->body) movingTipVelocity -= owner->body->WalkDelta() * (8 * dt);
  movingTip += movingTipVelocity * dt;
  movingTipVelocity -= movingTipVelocity * (8 * dt);
}

void Spear::LateUpdate() {
  const Ref<Agent> owner = agent();
  if (!owner || !spearAim) return;
  // Long frames are cut short because the spring is stepped only once; with steps over 0.125
  // seconds the damping alone would reverse the velocity.
  SpearRotationUpdate(std::min(Time::Delta(), 0.02f));
  if (Dot(movingTip, movingTip) > 1e-8f) {
    spearAim->SetRotation(LookRotation(movingTip, owner->transform->Right()) *
                          AngleAxis(90, Vec3(0, 0, 1)));
  }
  if (owner->animator) {
    owner->animator->SetFloat("SpearUp", movingTip.y);
    if (_spearForwardDirty) {
      owner->animator->SetFloat("SpearForward", _spearForward);
      if (spearSprite) spearSprite->UpdateScale();
      _spearForwardDirty = false;
    }
  }
}

// A man who is stabbing finishes his thrust, and one whose pike is up already does not count as
// broken.
bool Spear::MaybeBreak() {
  if (!ready->IsActive() && !charging->IsActive()) return false;
  spearUp->SetActive(true);
  return true;
}

void Spear::ModifyAttack(Attack& attack) {
  if (attack.damage() <= 0) return;
  int broken = MaybeBreak() ? 1 : 0;
  if (!_spearSquad) return;
  // Goes by list order, not by distance. The victim is in the list too, but his pike is up by now,
  // so he is not counted twice.
  for (size_t i = 0; i < _spearSquad->spears.size() && broken < kMostBroken; ++i) {
    const Ref<Spear> other = _spearSquad->spears[i];
    if (other && other->MaybeBreak()) ++broken;
  }
}

void Spear::OnSpearsDownChange(bool active) {
  // Only lowering is handled here; raising is left to ReadyUpdate.
  if (active && spearUp->IsActive()) ready->SetActive(true);
}

void Spear::OnPathTargetChanged(Ref<IPathTarget>) {
  if (spearDown) spearDown->SetActive(false);
}

// Turns distance into an effective one, shorter when the pike points at the other and when the
// other is heading for this man, longer when not. It stops as soon as that passes the reach.
void Spear::OnProximity(Ref<Agent> other) {
  if (!spearDown || !spearDown->IsActive() || !other || !spearAim) return;
  const Ref<Agent> owner = agent();
  const Vec3 d = other->LPos() - owner->LPos();
  const float reach = spearLength + 0.7f;
  if (Dot(d, d) > reach * reach) return;
  float e = Length(d);
  if (e <= 0) return;
  const Vec3 u = d / e;
  const Vec3 spearDir = SpearDir();
  e += RemapValue(Dot(u, spearDir), 1, -1, -0.2f, 0.4f);
  if (e > reach) return;
  e += RemapValue(Dot(-u, other->enemyDir), 1, -1, -0.2f, 0.4f);
  if (e > reach) return;
  if (owner->faction && spearNavPos.Valid()) {
    const Vec3 own = owner->faction->Presence().SampleDirection(spearNavPos);
    e += RemapValue(Dot(spearDir, -own), 1, -1, -0.2f, 0.3f);
    if (e > reach) return;
  }
  // With a 0.6 pike and radius 0.1 this rises from 0 at 1.3 to 1 at 0.7, so an effective distance
  // of 1 gives 0.5.
  const float k = RemapValue(e, reach, spearLength + other->Radius(), 0, 1);
  other->Intimidate(0.2f * k, k);
}

void Spear::OnDestroy() {
  Brain::OnDestroy();
  target = {};
}

}  // namespace skerwind
