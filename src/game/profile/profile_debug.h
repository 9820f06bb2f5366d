#pragma once

#include "game/campaign/campaign_prefs.h"
#include "game/foundation/records/shared.h"

namespace skerwind {

class HeroUpgradeDefinition;

/// The profile's operations for developers, as a debug console would offer them. The game ships
/// without a console, so only tests and the lab call them. They change the current campaign or the
/// user's record without saving unless they say so, and do nothing without one.
namespace ProfileDebug {

/// Every item and consumable at level 0 into the campaign's inventory and the meta inventory.
void AddAllItemsToInventory();
/// One definition, the same way.
void AddToInventory(Ref<HeroUpgradeDefinition> definition);
void ClearInventory();
/// Five squad-size rings into the campaign's inventory, and one into the meta inventory.
void FiveRingsToInventory();
void AddCoins(int count);
inline void Add100Coins() { AddCoins(100); }

void MetaInventoryAdd(Ref<HeroUpgradeDefinition> definition, int level, bool isStarting);
void MetaInventoryClear();
/// Each definition with the chance `ratio`, at a random level; items, traits and consumables are
/// starting upgrades half of the time.
void MetaInventoryFill(float ratio = 0.66f);
/// Every definition at its last level, starting where its kind may start; then saves.
void MetaInventoryMaxOut();
void MetaInventorySetNew(Ref<HeroUpgradeDefinition> definition);
void MetaInventoryUnmarkAllAsNew();

/// 0 without a record.
int CampaignCompletionGetCount(Difficulty difficulty);
int CampaignCompletionSetCount(Difficulty difficulty, int count);
void CampaignCompletionResetAll();
void CampaignCompletionForceMaxDifficulty(Difficulty difficulty);

/// The very hard difficulty is on offer.
bool AllowVeryHard();
/// On offers very hard, off takes the offer back to hard.
void SetAllowVeryHard(bool allow);

}  // namespace ProfileDebug
}  // namespace skerwind
