/*
 * Decides when a bearer raises its shield and changes the attacks that meet it. `Setup` builds a
 * small tree of states; `ShieldCheck` picks between lowered, raised against shots and braced
 * against pikes, and the updates of these states turn the bearer and slow it. `ModifyAttack` reads
 * the same states to decide how much of a blow gets through and what becomes of the arrow or axe.
 * Parrying is a separate state under the swordsman's brain, open only to bearers that have a
 * `Swordsman`.
 */
#include "game/units/shield.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/render/effects/reusable_effect.h"

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "game/render/sprites/sprite_mesh.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/units/brain.h"
#include "game/units/combat_audio.h"
#include "game/units/melee/jump_attack.h"
#include "game/units/melee/spear.h"
#include "game/units/ranged/heavy_arrow.h"
#include "game/units/ranged/shootable.h"
#include "game/units/ranged/throwing_axe.h"
#include "game/units/swordsman.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/SwordShield/Deflect"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/SwordShield/ShieldBlock"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/SwordShield/ShieldUp"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/SwordShield/ShieldDown"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/SwordShield/DeflectArrow"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/SwordShield/ArrowStick"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/SwordShield/ArrowSmash"}};
}  // namespace

namespace skerwind {

DECLARE(Shield) {
  FIELDS(shield, shieldSmash, parryAnim, shieldSwordBlockSound, shieldArrowBounceSound,
         shieldArrowStickSound, shieldArrowSmashSound, shieldBlockSound, shieldUpSound,
         shieldDownSound);
}

namespace {

constexpr float kRaiseRate = 4;  ///< Of `shieldLerp`, a second.
constexpr float kRangeSlowdown = 0.7f;
constexpr float kMeleeThreatDistance = 1;

}  // namespace

void Shield::Setup() {
  const Ref<Agent> owner = agent();
  owner->shield = true;
  swordsman = GetComponent<Swordsman>();
  shieldCheck = AgentState::Create("ShieldCheck", owner->RootState());
  // The siblings are exclusive, so `ShieldCheck` changes stance just by activating the one it
  // wants and never turns the others off itself.
  noShield = AgentState::Create("NoShield", shieldCheck, {.exclusive = true});
  shielding = AgentState::Create("Shielding", shieldCheck, {.exclusive = true});
  spearShield = AgentState::Create("SpearShield", shielding, {.exclusive = true});
  rangeShield = AgentState::Create("RangeShield", shielding, {.exclusive = true});
  // Without a swordsman `parry` is never created, and `RangeCheck`, which reads his states, must
  // not run.
  if (swordsman) {
    parry = AgentState::Create("Parry", swordsman->brainState, {.exclusive = true});
    RangeCheck();
    for (const Shared<AgentState>& state :
         {swordsman->idle, swordsman->ready, swordsman->hunting, swordsman->pursuing})
      state->OnChange.Add(this, [this](bool) { RangeCheck(); });
    parry->OnUpdate.Add(this, [this] { ParryUpdate(); });
    parry->OnChange.Add(this, [this](bool on) { agent()->SetMoveAnimateInverse(on); });
  }
  shielding->OnUpdate.Add(this, [this] { ShieldingUpdate(); });
  shieldCheck->OnActivate.Add(this, [this] { ShieldCheck(); });
  shieldCheck->OnUpdate.Add(this, [this] {
    // Threats come and go while the state lasts, so the stance is chosen again on the agent's beat
    // and not only on activation.
    if (agent()->beats->Hz4()) ShieldCheck();
  });
  // Hung on the grounded state rather than on `shielding`, so that the blend also runs back down
  // after the shield is lowered.
  owner->groundedState->OnUpdate.Add(this, [this] { ShieldAnimParams(); });
  rangeShield->OnUpdate.Add(this, [this] {
    const Ref<Agent> owner = agent();
    sheildDirTarget = owner->rangeWorry->dir;
    owner->speed *= kRangeSlowdown;
  });
  rangeShield->OnChange.Add(this, [this](bool on) {
    CombatAudio::Request(on ? shieldUpSound : shieldDownSound, sceneObject);
  });
  spearShield->OnUpdate.Add(this, [this] {
    const Ref<Agent> owner = agent();
    sheildDirTarget = owner->enemyDir;
    owner->speed *= 0.8f;
  });
}

void Shield::RangeCheck() {
  // The shield is considered only in these four states; in others, such as a parry, the check is
  // off.
  shieldCheck->SetActive(swordsman->idle->IsActive() || swordsman->ready->IsActive() ||
                         swordsman->hunting->IsActive() || swordsman->pursuing->IsActive());
}

void Shield::ShieldCheck() {
  const Ref<Agent> owner = agent();
  // Pressed by lowered pikes, the bearer braces behind the shield and walks into them.
  if (owner->Intimidated() && owner->EnemyBrain().As<Spear>()) {
    spearShield->SetActive(true);
    return;
  }
  // A dangerous enemy close by outweighs arrows: at 0.8 the shield goes down even under fire,
  // while at 1.2 with a valid `rangeWorry` it stays up.
  if ((owner->enemyDist < kMeleeThreatDistance && owner->enemyData.dangerous) ||
      !owner->rangeWorry->Valid()) {
    noShield->SetActive(true);
  } else {
    rangeShield->SetActive(true);
  }
}

void Shield::ShieldingUpdate() {
  const Ref<Agent> owner = agent();
  if (owner->animator) owner->animator->SetFloat("ShieldUp", sheildDirTarget.y);
  owner->LookInDirection(sheildDirTarget, 900, 10);
}

void Shield::ShieldAnimParams() {
  const float target = shielding->IsActive() ? 1.0f : 0.0f;
  // A full raise takes a quarter of a second, and one that is broken off turns back from where it
  // stands.
  shieldLerp = MoveTowards(shieldLerp, target, kRaiseRate * Time::Delta());
  if (const Ref<Agent> owner = agent(); owner && owner->animator)
    owner->animator->SetFloat("Shield", shieldLerp);
}

void Shield::MaybeParry(const Ref<Brain>& by) {
  if (!swordsman || !(swordsman->ready->IsActive() || swordsman->pursuing->IsActive())) return;
  // Started before the state, because `ParryUpdate` ends the parry as soon as `AnimationDone`
  // holds.
  agent()->PlayAnimation("Parry");
  attacker = by;
  parry->SetActive(true);
}

void Shield::ParryUpdate() {
  const Ref<Agent> owner = agent();
  if (owner->AnimationDone()) {
    const Ref<Agent> enemy = owner->EnemyAgent();
    // The counterstroke goes only to the one who was parried, and only while he is still the
    // current enemy. Worked out before `attacker` is cleared.
    const bool riposte = attacker && enemy && enemy == attacker->agent();
    attacker = {};
    parryAnim = false;
    // The riposte starts a stroke, which replaces the parry; otherwise back to the guard.
    if (!(riposte && swordsman->Attack(enemy))) swordsman->ready->SetActive(true);
    return;
  }
  if (attacker) {
    if (const Ref<Agent> striker = attacker->agent())
      owner->LookAt(striker->transform->Position(), 720, 20);
  }
}

void Shield::ModifyAttack(Attack& attack) {
  const Ref<Agent> owner = agent();
  // Points from the bearer back toward the source, so a positive dot with a facing means the blow
  // comes from the front.
  const Vec3 incoming = -Normalized(attack.direction);
  // A parry stops only close combat from the front half, and only while `parryAnim` is set. It
  // takes the damage away but leaves knockback and stun.
  if (attack.monoAttacker.As<CloseCombatBrain>() && parryAnim &&
      Dot(incoming, owner->LookDir()) > 0) {
    BlockSounds(shieldSwordBlockSound);
    attack.soundSuffix = "Shield";
    attack.effect = shieldSmash;
    attack.damage() = 0;
  }
  // Pikes, leaps, and shot and thrown weapons meet the shield's face.
  if (!shielding || !shielding->IsActive() || !shield) return;
  const float facing = Dot(shield->Forward(), incoming);
  // Comes before the narrower angle test below, as pikes and leaps are met anywhere in front of
  // the shield.
  if (BracedAgainst(attack, facing)) return;
  // Raised against shots, the shield covers 90 degrees to either side of its forward; braced
  // against pikes, only 60.
  if (facing <= (rangeShield->IsActive() ? 0.0f : 0.5f)) return;
  const Ref<Shootable> shot = attack.monoAttacker.As<Shootable>();
  if (!shot) return;
  // Shots are stopped entirely for the English, while others still take a twentieth: 20 becomes 1.
  // Stun falls to a fifth for both.
  attack.damage() *= owner->IsEnglish() ? 0.0f : 0.05f;
  attack.stun() *= 0.2f;
  if (const Ref<Arrow> arrow = shot.As<Arrow>()) {
    attack.effect = {};
    // Half of the arrows stick. The second draw is a fresh one that splits the rest evenly, so a
    // quarter shatter and a quarter glance off.
    if (Random::Value() < 0.5f) {
      BlockSounds(shieldArrowStickSound);
      attack.soundSuffix = "ShieldStick";
      Stick(arrow);
    } else if (Random::Value() > 0.5f) {
      BlockSounds(shieldArrowSmashSound);
      attack.soundSuffix = "ShieldSmash";
      arrow->Smash(shield->Position(), shield->Forward());
    } else {
      BlockSounds(shieldArrowBounceSound);
      attack.soundSuffix = "ShieldBounce";
      arrow->Bounce(shield->Forward() + Vec3(0, 1, 0));
    }
  } else if (shot.As<TankArcherArrow>()) {
    attack.soundSuffix = "Shield";
  } else if (const Ref<ThrowingAxe> axe = shot.As<ThrowingAxe>()) {
    // No axe does damage through the shield, whoever bears it, and its stun is cut twice, to 0.04
    // of the original.
    attack.damage() = 0;
    attack.stun() *= 0.2f;
    BlockSounds(shieldArrowBounceSound);
    attack.soundSuffix = "ShieldBounce";
    axe->Bounce(Vec3(0, 1, 0), Vec3(0, 7, 0));
  }
}

void Shield::Stick(const Ref<Arrow>& arrow) {
  CombatAudio::Request(arrow->stickShieldSound, arrow->sceneObject);
  // A random lean around the shield's forward, at most about 24 degrees. The same vector sets the
  // place, so an arrow further from the middle also leans further outward.
  const Vec3 d = Normalized(Vec3(0, 0, 1) + 0.4f * Random::OnUnitSphere());
  const Vec3 extents(0.05f, 0.06f, 0.01f);
  const Vec3 local(d.x * extents.x, d.y * extents.y, extents.z);
  // Looks along the reverse of the lean, into the shield. The pose must be set before `GetStamp`,
  // which copies the arrow as it is drawn at that moment.
  arrow->transform->SetRotation(shield->Rotation() * LookRotation(-d));
  arrow->transform->SetPosition(shield->TransformPoint(local));
  // Made with the first arrow that sticks and kept for later ones; it sits on the shield's own
  // object.
  if (!spriteStamper) {
    spriteStamper = shield->sceneObject->AddComponent<SpriteStamperRoot>();
    spriteStamper->maxCount = 4;
  }
  if (arrow->spriteRenderer) spriteStamper->Add(arrow->GetStamp());
}

bool Shield::BracedAgainst(Attack& attack, float facing) {
  if (facing <= 0) return false;
  // A pike thrust on a braced shield glances off its boards.
  if (attack.monoAttacker.As<Spear>() && spearShield->IsActive()) {
    attack.soundSuffix = "Shield";
    attack.effect = shieldSmash;
    attack.damage() *= 0.2f;
    attack.stun() *= 0.4f;
    return true;
  }
  // A leap onto a raised shield is thrown back at the leaper.
  const Ref<JumpAttack> leap = attack.monoAttacker.As<JumpAttack>();
  if (!leap || !rangeShield->IsActive()) return false;
  // Copied before the bearer's share is reduced, so both start from the full blow: a knockback of
  // 10 becomes 6 for the bearer and 8 for the leaper. A later copy would leave the leaper 4.8.
  Attack counter = attack;
  attack.damage() = 0;
  attack.knockback() *= 0.6f;
  attack.stun() *= 0.3f;
  leap->hitShield = true;
  counter.direction = -counter.direction;
  counter.damage() = 0;
  counter.knockback() *= 0.8f;
  counter.stun() *= 0.6f;
  // The attacker is now this shield and no longer a leap, so a shielded leaper cannot throw the
  // counter back in turn.
  counter.monoAttacker = Ref<Component>(this);
  counter.killerSquad = squad();
  counter.soundPrefix.clear();
  counter.soundSuffix.clear();
  if (const Ref<Agent> leaper = leap->agent()) leaper->DealDamage(counter);
  return true;
}

void Shield::BlockSounds(const std::string& sound) {
  CombatAudio::Request(sound, sceneObject);
  CombatAudio::Request(shieldBlockSound, sceneObject);
}

}  // namespace skerwind
