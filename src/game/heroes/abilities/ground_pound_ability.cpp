/*
 * Readies a leap for the squad's hero at spawn and starts it once a spot is chosen. The spawn
 * action fills `settings` and finds the component on the hero; DoTargetedAction does nothing while
 * that component is missing. The component's onComplete then ends the ability.
 */
#include "game/heroes/abilities/ground_pound_ability.h"

#include <algorithm>

#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/explosion.h"
#include "game/units/ranged/projectile_math.h"

namespace skerwind {

DECLARE(GroundPoundAbility) { FIELDS(levelSettings, distanceLerp); }

void GroundPoundAbility::DoSquadSpawnAction_Implementation() {
  NavSpotTargetableAbility::DoSquadSpawnAction_Implementation();
  // Levels past the table use its last entry: with two entries, level 3 reads index 1. The table
  // must not be empty.
  settings = levelSettings.at(std::min(upgradeLevel, static_cast<int>(levelSettings.size()) - 1));
  settings.jumpSolver = GetComponent<IProjectileSolver>().Get();
  const Ref<EnglishSquad> owner = squad();
  if (owner && owner->hero && owner->hero->voice) {
    settings.soundLaunchID =
        HeroVoice::AtLevel(owner->hero->voice->warhammerJumpSounds, upgradeLevel);
    settings.soundLandID =
        HeroVoice::AtLevel(owner->hero->voice->warhammerLandSounds, upgradeLevel);
  }
  const Ref<Agent> hero = owner ? owner->HeroAgent() : Ref<Agent>();
  if (!hero) return;
  gpComp = hero->GetOrAddComponent<GroundPoundComponent>();
  // Removing first keeps a repeated spawn action from ending the ability twice for one pound.
  gpComp->onComplete.RemoveAllOf(this);
  gpComp->onComplete.Add(this, [this] { OnEnded(); });
}

void GroundPoundAbility::DoTargetedAction(Ref<NavSpot> heroNavSpot, Ref<NavSpot> target) {
  if (!gpComp || !heroNavSpot || !target) return;
  // At 0.65, a spot 10 units off has him land after 6.5.
  const Vec3 land =
      Lerp(heroNavSpot->transform->Position(), target->transform->Position(), distanceLerp);
  NavigationMesh* mesh = heroNavSpot->navPos.GetNavigationMesh();
  if (!mesh) return;
  gpComp->GroundPound(settings, NavPos(*mesh, land, true, 1));
}

void GroundPoundAbility::OnDestroy() {
  // The listener captures `this`, and the component belongs to the hero, so it could outlast this
  // ability.
  if (gpComp) gpComp->onComplete.RemoveAllOf(this);
  NavSpotTargetableAbility::OnDestroy();
}

}  // namespace skerwind
