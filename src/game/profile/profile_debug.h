#pragma once

#include "game/campaign/campaign_prefs.h"
#include "game/foundation/records/shared.h"

namespace skerwind {

class HeroDefinition;
class HeroUpgradeDefinition;
class LevelState;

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

/// The campaign's frontier, the depth that the raiders have reached; -2, where a new campaign's
/// starts, without a campaign. Setting it moves the frontier without a turn's losses.
int VikingFrontier();
void SetVikingFrontier(int position);

/// The records as indented text, each "<null>" when there is none: the campaign, its header, the
/// settings, the campaign's statistics, the user's record, the campaign's heroes and levels.
std::string DumpCampaignSave();
std::string DumpCampaignMeta();
std::string DumpUserSettings();
std::string DumpCampaignStats();
std::string DumpUserSave();
std::string DumpHeroSummaries();
std::string DumpLevelSummaries();
std::string DumpHeroState(const Shared<HeroDefinition>& hero);
std::string DumpLevelState(const Shared<LevelState>& level);
/// The level's own one-line text.
std::string DumpLevelSummary(const Shared<LevelState>& level);
std::string DumpMetaInventory();
/// Dumps the user's statistics and drops the text, as the debug settings' entry does.
void UserStats();

}  // namespace ProfileDebug
}  // namespace skerwind
