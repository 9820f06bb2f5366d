/*
 * Builds the blows that units deal and scales their damage by the victim's armour; the constructor
 * from bare numbers hands over to the one that takes settings.
 */
#include "game/units/attack.h"

#include "game/squads/core/squad.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(Armor) { FIELDS(armor); }

Attack::Attack(float damage, float knockback, float launchImpulse, Vec3 direction, Vec3 pos,
               Ref<Component> monoAttacker, Ref<Squad> killerSquad, std::string weapon)
    : Attack(AttackSettings{damage, knockback, launchImpulse, 1.0f}, direction, pos, monoAttacker,
             killerSquad, std::move(weapon)) {}

Attack::Attack(AttackSettings settings, Vec3 direction, Vec3 pos, Ref<Component> monoAttacker,
               Ref<Squad> killerSquad, std::string weapon)
    : settings(settings),
      direction(direction),
      monoAttacker(monoAttacker),
      killerSquad(killerSquad),
      pos(pos),
      soundPrefix(std::move(weapon)) {}

void Armor::ModifyAttack(Attack& attack) {
  const Ref<Squad> owner = squad();
  // A unit without a squad counts as level 0, where the default divisor of 0.7 raises the damage:
  // 7 becomes 10. A level outside the table makes at() throw.
  const int level = owner ? owner->level : 0;
  attack.damage() /= armor.at(level);
}

}  // namespace skerwind
