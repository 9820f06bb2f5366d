/*
 * Registers as an attack responder on its agent and takes the damage out of blows while the unit
 * counts as invulnerable. Unless forced on or off, that holds while the agent's squad has more
 * than one member, so the last one left can be hurt. The same answer sets whether a stun switches
 * triflow off, and it is worked out again when the squad changes or the setting does.
 */
#include "game/units/standard.h"

#include "game/heroes/banner/flag_mesh.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/render/units/sprite_animator.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/stun.h"

namespace skerwind {

DECLARE(Standard) { declare.Field("invulnerability", &Standard::_invulnerability); }

Ref<EnglishSquad> Standard::PlayerSquad() { return enSquad(); }

void Standard::Setup() {
  const Ref<Agent> owner = agent();
  if (!owner) return;
  if (std::ranges::find(owner->attackResponders, static_cast<IAttackResponder*>(this)) ==
      owner->attackResponders.end()) {
    owner->attackResponders.push_back(this);
  }
  const Ref<EnglishSquad> squad = PlayerSquad();
  if (squad && squad->hero) {
    if (const Ref<FlagMesh> flag = GetComponentInChildren<FlagMesh>(Inactive::Include)) {
      flag->SetHero(*squad->hero);
    }
    if (squad->hero->monoHero && owner->spriteAnimator) {
      owner->spriteAnimator->SetSprite2(squad->hero->monoHero->agentSpriteHero());
    }
  }
  // A starting value; the next squad change or new setting replaces it with what IsInvulnerable()
  // says.
  if (owner->stun) owner->stun->SetDisableTriflowWhenDown(true);
  if (squad) squad->onSquadChanged.Add(this, &Standard::UpdateTriflowGehaviour);
}

void Standard::SetInvulnerability(Invulnerability value) {
  if (value == _invulnerability) return;
  _invulnerability = value;
  UpdateTriflowGehaviour();
}

bool Standard::IsInvulnerable() {
  switch (_invulnerability) {
    case Invulnerability::ForceOn:
      return true;
    case Invulnerability::ForceOff:
      return false;
    case Invulnerability::Default:
      break;
  }
  const Ref<Agent> owner = agent();
  return owner && owner->squad && owner->squad->agents.size() > 1;
}

void Standard::ModifyAttack(Attack& attack) {
  // Knockback and stun stay in the attack.
  if (IsInvulnerable()) attack.damage() = 0;
}

void Standard::UpdateTriflowGehaviour() {
  const Ref<Agent> owner = agent();
  if (owner && owner->stun) owner->stun->SetDisableTriflowWhenDown(IsInvulnerable());
}

void Standard::OnDestroy() {
  // Drops the handler added in Setup, so the squad's event does not call into a destroyed
  // component.
  if (const Ref<EnglishSquad> squad = PlayerSquad()) squad->onSquadChanged.RemoveAllOf(this);
}

}  // namespace skerwind
