/*
 * Readies the hero's throw at spawn and carries it out on order. `DoTargetedAction` takes a bomb
 * from the prefab, gives it its aim and flight, and passes it to the `ThrowComponent`; the ability
 * ends when that component reports the throw complete, not when the bomb explodes.
 */
#include "game/heroes/abilities/bomb_ability.h"

#include "engine/math/random.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/explosion.h"
#include "game/units/melee/bomb_projectile.h"
#include "game/units/melee/throw_component.h"
#include "game/units/ranged/ballistic_targeter.h"

namespace skerwind {

DECLARE(BombAbility) { FIELDS(targetError, projectilePrefab, settingsAtLevel); }

void BombAbility::DoSquadSpawnAction_Implementation() {
  NavSpotTargetableAbility::DoSquadSpawnAction_Implementation();
  ballisticTargeter = targeter.As<BallisticTargeter>();
  const Ref<EnglishSquad> owner = squad();
  const Ref<Agent> hero = owner ? owner->HeroAgent() : Ref<Agent>();
  thrower = hero ? hero->GetComponent<ThrowComponent>() : Ref<ThrowComponent>();
  settings = settingsAtLevel.at(upgradeLevel);
  _chargesPerIsland = _chargesRemaining = settings.charges;
}

void BombAbility::DoTargetedAction(Ref<NavSpot>, Ref<NavSpot> target) {
  if (!projectilePrefab || !thrower || !target) return;
  const Ref<BombProjectile> bomb = projectilePrefab->GetInstance<BombProjectile>();
  NavPos aim = target->navPos;
  // With an error of 0.2, the aim moves by at most 0.2 in any direction.
  aim.SetPos(aim.Pos() + Random::InsideUnitSphere() * targetError);
  IProjectileSolver* solver = ballisticTargeter ? ballisticTargeter->solver() : nullptr;
  // Without a ballistic targeter the bomb gets no solver and ordinary gravity.
  const float gravity = ballisticTargeter ? ballisticTargeter->projectileGravity() : -9.81f;
  bomb->Setup(aim, solver, gravity, thrower->agent(), settings.explosion);
  thrower->BeginThrowing(bomb, aim.Pos(), settings.throwAudio);
  // Clearing first keeps a repeated order from ending the ability twice for one throw.
  thrower->onThrowComplete.RemoveAllOf(this);
  thrower->onThrowComplete.Add(this, &BombAbility::OnThrowComplete);
}

void BombAbility::OnThrowComplete() {
  if (thrower) thrower->onThrowComplete.RemoveAllOf(this);
  OnEnded();
}

void BombAbility::OnDestroy() {
  // The thrower must not call back into a destroyed ability.
  if (thrower) thrower->onThrowComplete.RemoveAllOf(this);
  NavSpotTargetableAbility::OnDestroy();
}

}  // namespace skerwind
