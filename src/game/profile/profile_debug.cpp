/*
 * Edits and dumps the records that `Profile` holds in its static pointers, for use outside normal
 * play. An edit first tests the pointer it needs, so a call without a campaign or a user's record
 * changes nothing. Gifts of items go two ways: into the campaign's inventory as serialized
 * entries, and into the user's meta inventory as definitions with a level. `MetaInventoryMaxOut`
 * saves the user's record itself, while the other meta inventory edits stay in memory until
 * something else saves it. The dumps all pass through one template, and a static registration at
 * the end offers three of the gifts as debug settings.
 */
#include "game/profile/profile_debug.h"

#include "engine/math/random.h"
#include "game/campaign/level_state.h"
#include "game/devtools/debug_settings.h"
#include "game/devtools/object_dumper.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"

namespace skerwind::ProfileDebug {
namespace {

const std::vector<Ref<HeroUpgradeDefinition>>& Definitions() {
  return ResourceList<HeroUpgradeDefinition>::GetList();
}

// Decides which kinds `MetaInventoryFill` and `MetaInventoryMaxOut` may mark as starting upgrades;
// any other kind is still added, but with the mark off.
bool MayStart(const HeroUpgradeDefinition& definition) {
  using enum HeroUpgradeTypeEnum;
  const HeroUpgradeTypeEnum type = definition.TypeEnum();
  return type == Item || type == Trait || type == Consumable;
}

}  // namespace

// The two halves are independent: with a user's record but no campaign, the definition still
// reaches the meta inventory. Each call appends another campaign entry, so two calls with one
// definition leave two entries there.
void AddToInventory(Ref<HeroUpgradeDefinition> definition) {
  if (!definition) return;
  if (Profile::campaign) {
    Profile::campaign->inventory.push_back(SerializableHeroUpgrade::Of(definition));
  }
  if (Profile::userSave) Profile::userSave->inventory->Add(definition, 0, false);
}

// Traits and the remaining kinds are left out here, although `MayStart` accepts traits.
void AddAllItemsToInventory() {
  for (const Ref<HeroUpgradeDefinition>& definition : Definitions()) {
    const HeroUpgradeTypeEnum type = definition->TypeEnum();
    if (type == HeroUpgradeTypeEnum::Item || type == HeroUpgradeTypeEnum::Consumable) {
      AddToInventory(definition);
    }
  }
}

void ClearInventory() {
  if (Profile::campaign) Profile::campaign->inventory.clear();
}

// The ring is looked up by its resource name, and nothing is added to either inventory when no
// definition has that name.
void FiveRingsToInventory() {
  const Ref<HeroUpgradeDefinition> ring =
      ResourceList<HeroUpgradeDefinition>::Get("Hero_Upgrade_Size");
  if (!ring) return;
  if (Profile::campaign) {
    for (int i = 0; i < 5; ++i) {
      Profile::campaign->inventory.push_back(SerializableHeroUpgrade::Of(ring));
    }
  }
  if (Profile::userSave) Profile::userSave->inventory->Add(ring, 0, false);
}

// The count is added as it comes, with no lower limit: a bank of 30 and a count of -50 leave -20.
void AddCoins(int count) {
  if (Profile::campaign) Profile::campaign->coinBank += count;
}

void MetaInventoryAdd(Ref<HeroUpgradeDefinition> definition, int level, bool isStarting) {
  if (Profile::userSave && definition) {
    Profile::userSave->inventory->Add(definition, level, isStarting);
  }
}

// Puts a new inventory in place of the old one rather than emptying it, so a pointer taken earlier
// does not see the change.
void MetaInventoryClear() {
  if (Profile::userSave) Profile::userSave->inventory = std::make_shared<MetaInventory>();
}

void MetaInventoryFill(float ratio) {
  if (!Profile::userSave) return;
  for (const Ref<HeroUpgradeDefinition>& definition : Definitions()) {
    // A draw above the ratio skips the definition: at 0.66, a draw of 0.7 skips it and one of 0.5
    // adds it.
    if (Random::Value() > ratio) continue;
    const int level = Random::Range(0, definition->NumLevels());
    // The second draw is made only for kinds that may start, so the kind decides how many random
    // numbers a definition uses up.
    const bool starting = MayStart(*definition) && Random::Value() > 0.5f;
    Profile::userSave->inventory->Add(definition, level, starting);
  }
}

// Levels count from 0, so a definition with three levels is added at level 2.
void MetaInventoryMaxOut() {
  if (!Profile::userSave) return;
  for (const Ref<HeroUpgradeDefinition>& definition : Definitions()) {
    Profile::userSave->inventory->Add(definition, definition->NumLevels() - 1,
                                      MayStart(*definition));
  }
  Profile::SaveUserSave();
}

void MetaInventorySetNew(Ref<HeroUpgradeDefinition> definition) {
  if (Profile::userSave && definition) Profile::userSave->inventory->SetNew(definition, true);
}

void MetaInventoryUnmarkAllAsNew() {
  if (Profile::userSave) Profile::userSave->inventory->UnmarkAllAsNew();
}

int CampaignCompletionGetCount(Difficulty difficulty) {
  return Profile::userSave ? Profile::userSave->CompletionCount(difficulty) : 0;
}

// Returns the count just stored, or 0 when there is no record, whatever count was asked for.
int CampaignCompletionSetCount(Difficulty difficulty, int count) {
  if (!Profile::userSave) return 0;
  return Profile::userSave->completionCounts[difficulty] = count;
}

void CampaignCompletionResetAll() {
  if (Profile::userSave) Profile::userSave->completionCounts = {};
}

// Sets the limit outright, so it can lower the difficulty reached as well as raise it. The
// completion counts are left as they are.
void CampaignCompletionForceMaxDifficulty(Difficulty difficulty) {
  if (Profile::userSave) Profile::userSave->maxDifficulty = difficulty;
}

bool AllowVeryHard() {
  return Profile::userSave && Profile::userSave->maxDifficulty == Difficulty::VeryHard;
}

void SetAllowVeryHard(bool allow) {
  CampaignCompletionForceMaxDifficulty(allow ? Difficulty::VeryHard : Difficulty::Hard);
}

// Through the profile's own member, which tells who listens that the profile changed; without a
// campaign there is none to read or move.
int VikingFrontier() {
  // Without a campaign the value is read from a temporary default `CampaignSave`, so it follows
  // that class's starting value instead of repeating the number here.
  return Profile::campaign ? Profile::VikingFrontier() : CampaignSave().vikingFrontierPosition;
}

void SetVikingFrontier(int position) {
  if (Profile::campaign) Profile::SetVikingFrontier(position);
}

template <class T>
std::string DumpOf(const T& value) {
  return ObjectDumper().Dump(value);
}

std::string DumpCampaignSave() { return DumpOf(Profile::campaign); }
std::string DumpCampaignMeta() { return DumpOf(Profile::activeCampaignMeta); }
std::string DumpUserSettings() { return DumpOf(Profile::userSettings); }
// Members of a record need this test before `DumpOf`, because reaching them goes through the
// pointer; the dumps of whole records hand the pointer itself to the dumper.
std::string DumpCampaignStats() {
  return Profile::campaign ? DumpOf(Profile::campaign->stats) : "<null>";
}
std::string DumpUserSave() { return DumpOf(Profile::userSave); }
std::string DumpHeroSummaries() {
  return Profile::campaign ? DumpOf(Profile::campaign->heroes) : "<null>";
}
std::string DumpLevelSummaries() {
  return Profile::campaign ? DumpOf(Profile::campaign->levelStates) : "<null>";
}
std::string DumpHeroState(const Shared<HeroDefinition>& hero) { return DumpOf(hero); }
std::string DumpLevelState(const Shared<LevelState>& level) { return DumpOf(level); }
std::string DumpLevelSummary(const Shared<LevelState>& level) {
  return level ? level->ToString() : "<null>";
}
std::string DumpMetaInventory() {
  return Profile::userSave ? DumpOf(Profile::userSave->inventory) : "<null>";
}
void UserStats() {
  if (Profile::userSave) DumpOf(Profile::userSave->stats);
}

}  // namespace skerwind::ProfileDebug

namespace skerwind {
namespace {

// The developer's gifts to the campaign in play.
[[maybe_unused]] const bool kDeveloperSettings =
    DebugSettings::Register("Add All Items to Inventory", "", DebugSettingLocation::Campaign,
                            &ProfileDebug::AddAllItemsToInventory) &&
    DebugSettings::Register("5 Rings to Inventory", "", DebugSettingLocation::Campaign,
                            &ProfileDebug::FiveRingsToInventory) &&
    DebugSettings::Register("Add 100 Coins", "", DebugSettingLocation::Campaign,
                            &ProfileDebug::Add100Coins);

}  // namespace
}  // namespace skerwind
