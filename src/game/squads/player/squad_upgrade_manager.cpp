/*
 * Copies upgrade templates under the squad's object, keeps the copies in one list and holds the
 * single ability that runs. OnAbilityActivated() does not itself check CanActivateAbility(), so
 * ask that first.
 */
#include "game/squads/player/squad_upgrade_manager.h"

#include "engine/core/clone.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/squads/player/english_squad.h"

namespace skerwind {

DECLARE(SquadUpgradeManager) {}

Ref<EnglishSquad> SquadUpgradeManager::EnSquad() {
  // A squad once found is kept; a failed search is repeated on the next call.
  if (!enSquad) enSquad = GetComponentInParent<EnglishSquad>(Inactive::Include);
  return enSquad;
}

Ref<UpgradeComponent> SquadUpgradeManager::AddUpgrade(Ref<UpgradeComponent> templateUpgrade,
                                                      int upgradeLevel) {
  if (!templateUpgrade) return {};
  const Ref<SceneObject> copy = Instantiate(templateUpgrade->sceneObject, transform);
  copy->SetName(templateUpgrade->sceneObject->Name());
  const Ref<UpgradeComponent> upgrade = copy->GetComponent<UpgradeComponent>();
  upgrade->DoSquadSpawnAction(EnSquad(), upgradeLevel);
  // Listed only now, so GetUpgrade() does not find it during its own spawn action.
  upgrades.push_back(upgrade);
  return upgrade;
}

Ref<UpgradeComponent> SquadUpgradeManager::AddUpgrade(Ref<SceneObject> templateObject,
                                                      int upgradeLevel) {
  if (!templateObject) return {};
  return AddUpgrade(templateObject->GetComponent<UpgradeComponent>(), upgradeLevel);
}

bool SquadUpgradeManager::IsBlockingMove() const {
  return currentAbility && currentAbility->blocksMove();
}

bool SquadUpgradeManager::CanActivateAbility() const {
  return !currentAbility || currentAbility->isCancelable();
}

void SquadUpgradeManager::OnAbilityActivated(Ref<ActiveAbility> ability) {
  // Cancel before storing: OnAbilityEnded() clears `currentAbility` whichever ability ended, so a
  // later cancel could wipe out the new one.
  if (currentAbility) currentAbility->Cancel();
  currentAbility = ability;
}

void SquadUpgradeManager::OnDestroy() {
  upgrades.clear();
  currentAbility = {};
  selectedAbility = {};
}

}  // namespace skerwind
