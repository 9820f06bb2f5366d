#include "game/heroes/abilities/upgrade_component.h"

#include <algorithm>

#include "game/gameflow/island/island.h"
#include "game/squads/player/english_squad.h"

namespace skerwind {

DECLARE(UpgradeComponent) { FIELDS(level); }
DECLARE(ActiveAbility) { FIELDS(blocksMove, isCancelable, _chargesPerIsland, _cooldownPeriod); }

void UpgradeComponent::DoSquadSpawnAction(Ref<EnglishSquad> owner, int upgradeLevel) {
  enSquad = owner;
  island = owner ? owner->GetComponentInParent<Island>(Inactive::Include) : Ref<Island>();
  level = upgradeLevel;
  upgradeName = sceneObject->Name();
  OnSquadSpawn();
}

void ActiveAbility::AddCharges(int numToAdd) {
  _chargesRemaining = std::max(0, _chargesRemaining + numToAdd);
  _chargesPerIsland = std::min(_chargesPerIsland, _chargesRemaining);
}

void ActiveAbility::BanAbility(std::string tooltipTerm, std::string paramName,
                               std::string paramValue) {
  bannedTooltip = std::move(tooltipTerm);
  bannedParamName = std::move(paramName);
  bannedParamValue = std::move(paramValue);
}

}  // namespace skerwind
