/*
 * Runs a sword fighter as a set of exclusive states under one brain state, in which it idles,
 * stands ready, charges, hunts harmless victims, strikes, clashes or recovers from a slide. State
 * updates steer the unit or hand over to another state, and an emptied brain state falls back to
 * idle. Stamina links them: charges, strokes and clashes spend it, standing ready restores it, and
 * neighbours level it out among themselves. A charge also spreads through those neighbours, from
 * one ready unit to the next. Damage is dealt in DoHit, apart from the state updates, and only
 * while the stroke is on.
 */
#include "game/units/swordsman.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/render/effects/reusable_effect.h"

#include <cmath>
#include <typeinfo>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "game/foundation/math/extra_math.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/player/english_pather.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/combat_audio.h"
#include "game/units/shield.h"
#include "game/units/standard.h"
#include "game/world/camera/camera_motion.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Sword/Swing"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/SwordShield/Charge"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Sword/Hit"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Sword/Kill"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Sword/Clash"}};
}  // namespace

namespace skerwind {

DECLARE(Swordsman) {
  FIELDS(damageLevels, knockbackLevels, stunLevels, attackStaminaCost, swingSound, swordSound,
         chargeSound);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"swingSound", "chargeSound"});
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound, {"/Hit", "/Kill"}}, {"swordSound"});
  OPERATIONS(Hit, FirstHit);
}

namespace {

constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;
// A lone unit that starts a charge with stamina 1 could run for about 3.3 seconds, unless it has
// covered kChargeLength before that.
constexpr float kChargeStaminaPerSecond = 0.3f;
constexpr float kChargeLength = 2;
constexpr float kClashCost = 0.5f;
constexpr float kDeathPenalty = 0.3f;
constexpr float kStaminaShare = 0.1f;

using ExtraMath::RemapValue;

/// A unit's brain as a swordsman. Most that are asked are of that class itself, which their type
/// tells without a search of the class tree.
Ref<Swordsman> AsSwordsman(const Ref<Brain>& brain) {
  Brain* held = brain.Get();
  // An empty brain or one of a derived class fails this exact match and goes through the slower
  // cast below.
  if (held && typeid(*held) == typeid(Swordsman))
    return Ref<Swordsman>(static_cast<Swordsman*>(held));
  return brain.As<Swordsman>();
}

}  // namespace

int Swordsman::Level() {
  const Ref<Squad> owner = squad();
  return owner ? owner->level : 0;
}

// The squad's level is the index here and in the two below, 0 without a squad, so each table needs
// an entry for every level a squad can have.
float Swordsman::Damage() { return damageLevels.at(Level()); }
float Swordsman::Knockback() { return knockbackLevels.at(Level()); }
float Swordsman::StunAmount() { return stunLevels.at(Level()); }
// Counted from the moment the current charge or hunt began, since both store startDistance when
// they turn on.
float Swordsman::WalkedDistance() { return agent()->walkedDistance - startDistance; }

// A standard bearer left alone no longer counts as leader: it then hunts as far out as a common
// soldier and tests for a blocked charge even at its slot.
bool Swordsman::IsLeader() {
  const Ref<Squad> owner = squad();
  return isStandard && owner && owner->agents.size() > 1;
}

bool Swordsman::IsPlayerSoldier() {
  // Every soldier of a player's squad walks by its squad's orders; a defender set out without
  // them (a lab fight) fights by the common rules.
  const Ref<Agent> owner = agent();
  return owner && owner->IsEnglish() && pather;
}

void Swordsman::SampleEnemyOrder(const Ref<Agent>& enemy, const NavPos& where, Vec3& dir,
                                 float& dist) {
  // With no order to read, or no valid spot, the result stays a zero direction and distance, which
  // callers can add to a walk without a check.
  dir = Vec3(0);
  dist = 0;
  if (!enemy || !enemy->brain || !enemy->brain->order || !where.Valid()) return;
  enemy->brain->order->SampleOrder(where, dir, dist);
}

void Swordsman::Setup() {
  Brain::Setup();
  const Ref<Agent> owner = agent();
  // Turning on one exclusive state ends the sibling that was on, which is why the transitions
  // below only name the next state.
  const StateOptions inactive{.exclusive = true};
  idle = AgentState::Create("Idle", brainState, inactive);
  recover = AgentState::Create("Recover", brainState, inactive);
  ready = AgentState::Create("Ready", brainState, inactive);
  pursuing = AgentState::Create("Pursuing", brainState, inactive);
  hunting = AgentState::Create("Hunting", brainState, inactive);
  attack = AgentState::Create("Attacking", brainState, inactive);
  clash = AgentState::Create("Clashing", brainState, inactive);

  owner->dangerous = true;
  // A unit whose brain state goes off stops being dangerous, and that is what lets ShouldHunt
  // accept it as a victim.
  brainState->OnChange.Add(this, [this](bool on) { agent()->SetDangerous(on); });
  // Catches a state that ends without naming a successor, as a stroke does when no other follows
  // it.
  brainState->OnEmpty.Add(this, [this] { idle->SetActive(true); });
  brainState->OnUpdate.Add(this, [this] {
    UpdateStamina();
    UpdateAdjecent();
  });

  idle->OnUpdate.Add(this, [this] { IdleUpdate(); });
  recover->OnUpdate.Add(this, [this] {
    if (agent()->body->hoppingNow) ready->SetActive(true);
  });
  // The unit comes out of recovery spent, and TestBlockedCharge refuses to charge until ready has
  // given some stamina back.
  recover->OnDeactivate.Add(this, [this] { stamina = 0; });
  ready->OnActivate.Add(this, [this] { target = {}; });
  ready->OnUpdate.Add(this, [this] { ReadyUpdate(); });
  pursuing->OnActivate.Add(this, [this] { startDistance = agent()->walkedDistance; });
  pursuing->OnUpdate.Add(this, [this] { PursuingUpdate(); });
  hunting->OnActivate.Add(this, [this] { startDistance = agent()->walkedDistance; });
  hunting->OnUpdate.Add(this, [this] { HuntingUpdate(); });
  hunting->OnDeactivate.Add(this, [this] { target = {}; });
  attack->OnUpdate.Add(this, [this] { StrokeUpdate(); });
  attack->OnDeactivate.Add(this, [this] { target = {}; });
  attack->OnChange.Add(this, [this](bool on) { agent()->SetMoveAnimateInverse(on); });
  clash->OnActivate.Add(this, [this] {
    agent()->PlayAnimation("Clash");
    agent()->body->sliding->SetActive(true);
  });
  clash->OnUpdate.Add(this, [this] { ClashUpdate(); });
  clash->OnChange.Add(this, [this](bool on) { agent()->SetMoveAnimateInverse(on); });

  // The loss may take a neighbour below zero: one charging with 0.2 drops to -0.1, and a pursuit
  // with negative stamina ends as tired.
  owner->deadState->OnActivate.Add(this, [this] {
    for (const Ref<Swordsman>& n : adjecent) {
      if (n) n->stamina -= kDeathPenalty;
    }
  });
  isStandard = static_cast<bool>(GetComponent<Standard>());
}

void Swordsman::IdleUpdate() {
  const Agent& owner = *agent();
  stamina = 1;
  if (owner.beats->Hz8()) {
    // After a change of state the order is not applied, so idle does not steer a unit that has
    // already left it.
    if (MaybeAct()) return;
    if (owner.enemyDist < kReadyDistance) {
      ready->SetActive(true);
      return;
    }
  }
  order->ApplyOrder();
}

// Builds the walk in layers, first the order, then the pushes away from the enemy, and decides on
// a new state only on the slower Hz2 beat. Regained stamina comes at one point per second, up to
// 1.
void Swordsman::ReadyUpdate() {
  Agent& owner = *agent();
  stamina = MoveTowards(stamina, 1.0f, Time::Delta());
  const Vec3 orderVec = owner.orderDir * RemapValue(owner.orderDist, 1, 0, 0.1f, 1);
  // Stamina can be negative here, and without the clamp the unit would walk away from its slot. At
  // -0.3 it simply gets no pull from its order.
  owner.walkDir = orderVec * std::clamp(stamina, 0.0f, 1.0f);
  if (owner.hardIntimidation > 0) owner.walkDir -= owner.enemyDir * owner.hardIntimidation * 2.0f;
  if (owner.softIntimidation > 0) {
    const bool player = IsPlayerSoldier();
    if (owner.IsViking()) {
      owner.walkDir *= 0.1f;
    } else if (player) {
      // Held at its slot, a soldier steps across an enemy who is heading for the same spot.
      const Ref<Agent> enemy = owner.EnemyAgent();
      const Ref<EnglishPatherSquad> squadPather =
          pather ? pather->squadPather : Ref<EnglishPatherSquad>();
      if (enemy && owner.orderDist < 0.5f && squadPather && squadPather->target) {
        Vec3 dir;
        float dist = 0;
        SampleEnemyOrder(enemy, squadPather->target->GetTargetNavPos(), dir, dist);
        // The enemy's order is read at the soldier's own target. If that spot is nearer the
        // enemy's goal than the enemy is, say 1.5 against 3, the enemy still has to come that way,
        // and the soldier leans along the direction of the enemy's order.
        if (dist < enemy->orderDist) {
          SampleEnemyOrder(enemy, owner.navPos, dir, dist);
          owner.walkDir += dir * 0.3f;
        }
      }
    }
    // Few friends and low stamina both make the unit give more ground: at 0 and 0 the factors
    // multiply to 1.96, at 1 and 1 to 0.81.
    Vec3 push = -owner.enemyDir * owner.softIntimidation * Lerp(1.4f, 0.9f, owner.FriendRatio()) *
                Lerp(1.4f, 0.9f, stamina);
    if (player && owner.orderDist < 2)
      push = ExtraMath::ClampVectorToDirection(push, orderVec, 0.5f);
    owner.walkDir += push;
  } else {
    owner.walkDir -= owner.enemyDir * RemapValue(owner.enemyDist, 0.1f, 0.4f, 1, 0);
  }

  if (owner.beats->Hz2()) {
    if (!(IsLeader() && owner.orderDist < 1)) {
      TestBlockedCharge();
      // The test above may have started a charge; going on would let the choices below replace it
      // with idle or a hunt.
      if (!ready->IsActive()) return;
    }
    if (owner.enemyDist > kReadyDistance) {
      idle->SetActive(true);
      return;
    }
    const Ref<Agent> enemy = owner.EnemyAgent();
    if (ShouldHunt(enemy, IsLeader() ? 1.0f : 2.0f)) {
      // Set before the switch, because HuntingUpdate goes back to ready when it finds no target
      // worth hunting.
      target = enemy;
      hunting->SetActive(true);
      return;
    }
    if (MaybeAct()) return;
  }

  const bool faceEnemy =
      Dot(owner.enemyDir, owner.orderDir) > 0 || owner.Intimidated() || owner.enemyDist < 2;
  owner.LookInDirection(faceEnemy ? owner.enemyDir : orderVec, kTurnSpeed, kTurnThreshold);
}

void Swordsman::TestBlockedCharge() {
  const Ref<Agent> owner = agent();
  const Ref<Agent> enemy = owner->EnemyAgent();
  if (!enemy || stamina <= 0) return;
  // Passes over an enemy that is taken up with someone else who is dangerous to it.
  if (!(enemy->EnemyAgent() == owner.Get() || !enemy->enemyData.dangerous)) return;
  const float od = OrderDistanceAt(enemy->navPos);
  if (IsPlayerSoldier()) {
    // A soldier at its slot charges only an enemy who has come to stand on the same ground.
    if ((od < 1 || owner->Intimidated()) && owner->orderDist < 0.5f && enemy->orderDist < 0.2f)
      Pursue("Blocked");
    return;
  }
  // The enemy must lie in the order's direction, on ground at most 0.5 farther along the order
  // than this unit. From an order distance of 2, an enemy at 2.4 is charged and one at 2.6 is not.
  if ((owner->enemyDist < 1 || owner->Intimidated()) && Dot(owner->enemyDir, owner->orderDir) > 0 &&
      od < owner->orderDist + 0.5f) {
    Pursue("Blocked");
  }
}

float Swordsman::OrderDistanceAt(const NavPos& where) {
  Vec3 dir;
  float dist = 0;
  order->SampleOrder(where, dir, dist);
  return dist;
}

// Accepts a victim by either of two measures: the current enemy within half of huntDist and toward
// the order, or anyone whose ground is within huntDist by this unit's own order. An empty victim
// gives false, which HuntingUpdate relies on.
bool Swordsman::ShouldHunt(const Ref<Agent>& victim, float huntDist) {
  if (!victim || !victim->IsAliveAndGrounded() || victim->dangerous) return false;
  const Ref<Agent> owner = agent();
  if (victim == owner->EnemyAgent() && owner->enemyDist < huntDist * 0.5f &&
      Dot(owner->enemyDir, owner->orderDir) > 0)
    return true;
  return OrderDistanceAt(victim->navPos) < huntDist;
}

void Swordsman::HuntingUpdate() {
  const Ref<Agent> owner = agent();
  if (target && !target->IsAliveAndGrounded()) target = {};
  const Ref<Agent> enemy = owner->EnemyAgent();
  // A hunt starts at 1 or 2 but is kept up to 3, so a victim near the limit does not flip the unit
  // between ready and hunting. Past this test target is set, since ShouldHunt refuses an empty
  // one.
  if (target != enemy && ShouldHunt(enemy, 3)) {
    target = enemy;
  } else if (!ShouldHunt(target, 3)) {
    ready->SetActive(true);
    return;
  }
  if (Attack(target)) return;
  if (owner->TriCast(target)) {
    owner->walkDir = target->LPos() - owner->LPos();
    owner->LookInDirection(owner->walkDir, kTurnSpeed, kTurnThreshold);
  } else if (!owner->enemyData.hittable || owner->enemyData.dangerous) {
    ready->SetActive(true);
  } else {
    owner->walkDir = owner->enemyDir;
    owner->LookInDirection(owner->enemyDir, kTurnSpeed, kTurnThreshold);
  }
}

void Swordsman::Pursue(std::string_view reason) {
  // Must come before the broadcast: that wakes only ready units, so the chain through the
  // neighbours cannot come back to this one.
  pursuing->SetActive(true);
  const int joined = BroadcastPursuit(agent()->enemyDir);
  CombatAudio::Request(chargeSound, sceneObject);
  DebugMessage(reason);
  static_cast<void>(joined);
}

void Swordsman::PursuingUpdate() {
  const Ref<Agent> owner = agent();
  stamina -= kChargeStaminaPerSecond * Time::Delta();
  if (stamina < 0 || WalkedDistance() > kChargeLength) {
    DebugMessage("Tired");
    ready->SetActive(true);
    return;
  }
  owner->walkDir = owner->enemyDir;
  owner->LookInDirection(owner->enemyDir, kTurnSpeed, kTurnThreshold);
  if (const Ref<Agent> enemy = owner->EnemyAgent()) {
    if (IsPlayerSoldier()) {
      // Cut the enemy off where it is heading.
      Vec3 dir;
      float dist = 0;
      SampleEnemyOrder(enemy, owner->navPos, dir, dist);
      owner->walkDir += dir * 0.3f;
    }
    if (const Ref<Swordsman> other = AsSwordsman(enemy->brain)) {
      // Warns an enemy swordsman once the gap is within 0.2 of the two radii plus the range, so
      // that it can answer with a charge of its own.
      if (owner->enemyDist < owner->Radius() + 0.2f + enemy->Radius() + Range())
        other->OnPursued(owner);
    }
    if (Attack(enemy)) return;
  }
  if (owner->EnemyBrain()) return;
  // Without an enemy brain, the patience left depends on stamina: at 0.5 the charge is given up
  // when the enemy is more than 1.5 away.
  if (owner->enemyDist > stamina + 1) {
    DebugMessage("No enemy");
    ready->SetActive(true);
  }
}

void Swordsman::OnPursued(Ref<Agent> pursuer) {
  const Ref<Agent> owner = agent();
  if (stamina < 0.2f || !ready->IsActive()) return;
  if (!owner->navPos.TriCast(pursuer->navPos)) return;
  if (IsPlayerSoldier() && (spearSquad || Dot(owner->orderDir, owner->enemyDir) < 0)) return;
  // This unit is still ready during the broadcast, so a neighbour's own broadcast may already have
  // set it charging; hence the second look at ready below. With stamina from 0.2 to 0.3 it rouses
  // its neighbours but does not start itself.
  BroadcastPursuit(owner->enemyDir);
  if (ready->IsActive() && stamina > 0.3f) pursuing->SetActive(true);
}

// Starts a stroke if the target is in reach and this unit is alive, grounded and hopping. A
// refusal changes nothing, so callers can try it on each update. Stamina is not looked at here;
// the follow-up strokes test it before they call.
bool Swordsman::Attack(const Ref<Agent>& targetAgent) {
  const Ref<Agent> owner = agent();
  if (!targetAgent || !owner->body->hoppingNow || !owner->IsAliveAndGrounded()) return false;
  if (OutOfReach(*targetAgent)) return false;
  // The argument may be `target` itself, which the change of state below can clear.
  const Ref<Agent> victim = targetAgent;
  attack->SetActive(true);
  // Has to follow the switch of state, because leaving the hunt clears target.
  target = victim;
  owner->PlayAnimation("Attack");
  CombatAudio::Request(swingSound, sceneObject);
  OfferParry(victim);
  return true;
}

bool Swordsman::MaybeAttack() {
  const Ref<Agent> owner = agent();
  return owner->enemyDist < 0.7f && Attack(owner->EnemyAgent());
}

bool Swordsman::MaybePursue() {
  const Ref<Agent> owner = agent();
  if (owner->enemyDist < 0.7f && owner->IsAliveAndGrounded()) {
    Pursue("");
    return true;
  }
  return false;
}

void Swordsman::StrokeUpdate() {
  const Ref<Agent> owner = agent();
  if (owner->AnimationDone()) {
    // Paid when the animation is done, so a stroke broken off earlier costs nothing here.
    stamina -= attackStaminaCost;
    // Ended before the next attempt, so that a following stroke is a fresh activation with its own
    // target. If none follows, the brain state is left empty.
    attack->SetActive(false);
    if (stamina > 0) Attack(owner->EnemyAgent());
    return;
  }
  CloseOn(target);
}

void Swordsman::ClashUpdate() {
  const Ref<Agent> owner = agent();
  if (!owner->AnimationDone()) return;
  stamina -= kClashCost;
  clash->SetActive(false);
  if (stamina > 0) Attack(owner->EnemyAgent());
}

skerwind::Attack Swordsman::GetAttack(Ref<Agent> victim) {
  const Ref<Agent> owner = agent();
  const Vec3 dir = Normalized(victim->transform->Position() - owner->transform->Position());
  skerwind::Attack made(Damage(), Knockback(), 0, dir,
                        (victim->WChestPos() + owner->WChestPos()) * 0.5f, Ref<Component>(this),
                        squad(), swordSound);
  made.stun() = StunAmount();
  made.effect = PrefabManager::Instance()->hitEffect;
  return made;
}

bool Swordsman::DoHit() {
  if (!target || !attack->IsActive()) return false;
  // The victim may have moved since the stroke began; a shortfall of zero or more is a miss.
  if (StrokeShortfall(*target) >= 0) return false;
  skerwind::Attack blow = GetAttack(target);
  if (const Ref<CameraShaker> shaker = CameraShaker::Instance())
    shaker->ShakeOnce(0.03f * blow.damage());
  return target->DealDamage(blow);
}

void Swordsman::Hit() {
  DoHit();
  // Cleared after a miss too, so a further call in the same stroke finds nobody to strike.
  target = {};
}

void Swordsman::FirstHit() {
  // On a miss target is kept, which leaves a later Hit in the stroke another chance at the same
  // victim. After a success it moves on to the current enemy, if there is one.
  if (DoHit()) {
    if (const Ref<Agent> next = agent()->EnemyAgent()) target = next;
  }
}

void Swordsman::OnPathTargetChanged(Ref<IPathTarget> pathTarget) {
  const Ref<NavSpot> spot = pathTarget.As<NavSpot>();
  // The states exist only between Setup and OnDestroy, and a path target may change outside that
  // time.
  if (!spot || !ready) return;
  // A new order breaks off a hunt or charge. The unit may still charge again below, but only if it
  // already stands within the new spot's bounds, enlarged by half.
  if (hunting->IsActive() || pursuing->IsActive()) ready->SetActive(true);
  const Ref<Agent> owner = agent();
  if (!ready->IsActive() || !owner->EnemyAgent()) return;
  Bounds reach = spot->bounds;
  reach.extents *= 1.5f;
  if (reach.Contains(owner->transform->Position())) Pursue("NavSpotAttack");
}

// Turns a blow into a clash when both swordsmen are in mid-stroke at each other. The blow loses
// its damage, both go into the clash state, and the attacker is pushed back by a harmless
// counter-blow.
void Swordsman::ModifyAttack(skerwind::Attack& incoming) {
  if (!attack->IsActive()) return;
  const Ref<Swordsman> attacker = incoming.monoAttacker.As<Swordsman>();
  if (!attacker || !attacker->attack->IsActive()) return;
  const Ref<Agent> owner = agent();
  const Ref<Agent> other = attacker->agent();
  if (target != other) return;
  // The difference is signed: it is the attacker's lead in its animation over this unit's that has
  // to stay below the window.
  if (other->AnimationTime() - owner->AnimationTime() >= kClashWindow) return;
  const Vec3 mid = (owner->ChestPos() + other->ChestPos()) * 0.5f;
  if (const Ref<ReusableParticle> sparks = PrefabManager::Instance()->swordClash)
    sparks->PlayAt(mid);
  incoming.damage() = 0;
  // Both must leave their strokes before the counter is dealt. If the attacker's own ModifyAttack
  // is then asked about the counter, it stops at its first test instead of answering with a clash
  // in turn.
  clash->SetActive(true);
  attacker->clash->SetActive(true);
  skerwind::Attack counter(0, Knockback(), 0, -incoming.direction, mid, Ref<Component>(this),
                           squad(), swordSound);
  counter.soundSuffix = "Clash";
  other->DealDamage(counter);
  incoming.soundSuffix = "Clash";
}

// Chooses where to resume: recovery while the body slides, otherwise the charge or hunt of the
// first neighbour found in one, otherwise ready. Joining in takes more than 0.1 stamina.
void Swordsman::EvaluateNewState() {
  const Ref<Agent> owner = agent();
  if (!owner->IsAliveAndGrounded()) return;
  if (owner->body->sliding->IsActive()) {
    recover->SetActive(true);
    return;
  }
  if (stamina > 0.1f) {
    for (const Ref<Swordsman>& n : adjecent) {
      if (!n) continue;
      if (n->pursuing->IsActive()) {
        pursuing->SetActive(true);
        return;
      }
      if (n->hunting->IsActive()) {
        target = n->target;
        hunting->SetActive(true);
        return;
      }
    }
  }
  ready->SetActive(true);
}

std::vector<Ref<Swordsman>> Swordsman::Network(std::set<const Swordsman*>* visited) {
  std::set<const Swordsman*> own;
  // The outermost call brings its own set and the recursion shares it; without it, two units that
  // list each other would call back and forth without end.
  if (!visited) visited = &own;
  visited->insert(this);
  std::vector<Ref<Swordsman>> found{Ref<Swordsman>(this)};
  for (const Ref<Swordsman>& next : adjecent) {
    if (!next || visited->contains(next.Get())) continue;
    for (Ref<Swordsman>& reached : next->Network(visited)) found.push_back(std::move(reached));
  }
  return found;
}

void Swordsman::AdjecentHighlight() {
  for (const Ref<Swordsman>& next : adjecent) {
    if (!next || next->adjecentHightlight >= 1) continue;
    // Marked before the recursion, which therefore ends even where neighbours form a ring.
    next->adjecentHightlight = 1;
    next->AdjecentHighlight();
  }
}

// Looks at one candidate per Hz8 beat, so the list of neighbours fills and corrects itself over
// several beats. Distances are measured anew before sorting, since everyone may have moved.
void Swordsman::UpdateAdjecent() {
  const Agent& owner = *agent();
  if (!owner.beats->Hz8()) return;
  if (!adjecentEnumerator)
    adjecentEnumerator = AgentEnumerator::MultiFrame(agent(), kNeighbourRadius, owner.faction);
  const Ref<Agent> found = adjecentEnumerator->Next();
  const Agent* const next = found.Get();
  const Ref<Swordsman> candidate = next ? AsSwordsman(next->brain) : Ref<Swordsman>();
  // The entry after the last neighbour is a spare place, where a newcomer waits to be compared
  // with the others.
  if (candidate != this && std::ranges::find(adjecent, candidate) == adjecent.end())
    adjecentSwords[kNeighbours].swordsman = candidate;
  const Vec3 here = owner.wPos;
  for (AdjecentSword& entry : adjecentSwords) {
    Swordsman* const other = entry.swordsman.Get();
    if (!other) continue;
    const Vec3 d = other->agent()->wPos - here;
    entry.sqDist = Dot(d, d);
    if (entry.sqDist > kNeighbourRadius * kNeighbourRadius) entry.swordsman = {};
  }
  // One pass carries the farthest or an empty entry into the spare place. With two neighbours at
  // squared distances 4 and 1 and a newcomer at 2, the order becomes 1, 2, 4 and the 4 drops out
  // of the list.
  for (int j = 0; j < kNeighbours; ++j) {
    AdjecentSword& a = adjecentSwords[j];
    AdjecentSword& b = adjecentSwords[j + 1];
    if (b.swordsman && (!a.swordsman || b.sqDist < a.sqDist)) std::swap(a, b);
  }
  for (int j = 0; j < kNeighbours; ++j) adjecent[j] = adjecentSwords[j].swordsman;
}

void Swordsman::UpdateStamina() {
  for (const Ref<Swordsman>& n : adjecent) {
    Swordsman* const other = n.Get();
    if (!other) continue;
    // Moves a tenth of the difference and keeps the sum: 1.0 beside 0.5 becomes 0.95 and 0.55.
    const float x = (stamina - other->stamina) * kStaminaShare;
    other->stamina += x;
    stamina -= x;
  }
}

// Sets ready neighbours charging, and theirs in turn, and returns how many joined along the whole
// chain.
int Swordsman::BroadcastPursuit(Vec3 initiatorDir) {
  int count = 0;
  const Vec3 from = Normalized(initiatorDir);
  for (const Ref<Swordsman>& n : adjecent) {
    if (!n || !n->ready || !n->ready->IsActive() || n->stamina < 0) continue;
    const Ref<Agent> other = n->agent();
    // Leaves out a neighbour whose enemy lies more than about 84 degrees away from the given
    // direction, as it would charge somewhere else.
    if (Dot(from, Normalized(other->enemyDir)) < 0.1f) continue;
    if (other->orderDist > 1 && Dot(other->orderDir, other->enemyDir) < 0) continue;
    // Leaving ready before the recursion keeps this neighbour from being woken and counted twice.
    n->pursuing->SetActive(true);
    count += 1 + n->BroadcastPursuit(agent()->enemyDir);
  }
  return count;
}

void Swordsman::OnDestroy() {
  adjecent = {};
  adjecentSwords = {};
  adjecentEnumerator.reset();
  target = {};
  spearSquad = {};
  // OnPathTargetChanged and BroadcastPursuit test ready for null, so either one does nothing with
  // this unit from here on.
  idle = recover = ready = pursuing = hunting = attack = clash = nullptr;
  Brain::OnDestroy();
}

}  // namespace skerwind
