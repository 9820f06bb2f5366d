#include "game/heroes/abilities/upgrade_component.h"

#include "game/gameflow/island/island.h"
#include "game/squads/player/english_squad.h"

namespace skerwind {

DECLARE(UpgradeComponent) { FIELDS(level); }
DECLARE(ActiveAbility) { FIELDS(blocksMove, isCancelable); }

void UpgradeComponent::DoSquadSpawnAction(Ref<EnglishSquad> owner, int upgradeLevel) {
  enSquad = owner;
  island = owner ? owner->GetComponentInParent<Island>(Inactive::Include) : Ref<Island>();
  level = upgradeLevel;
  upgradeName = sceneObject->Name();
  OnSquadSpawn();
}

}  // namespace skerwind
