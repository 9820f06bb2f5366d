/*
 * Keeps a hero's saved state in step with what is derived from it: the four slots are stored,
 * while the `upgrades` list is rebuilt from them. A purchase runs from TryPurchase through the
 * slot overload of AddUpgrade, which refreshes the list, to the overload that calls the
 * definition's hooks. Loading goes through PostLoad instead, which checks the definitions,
 * rebuilds the list and attaches the upgrades again. Searches by definition read the list and not
 * the slots.
 */
#include "game/heroes/hero_definition.h"

#include "engine/content/content.h"
#include "engine/text/localization.h"
#include "game/campaign/campaign_manager.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/hero_generator.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_save.h"

namespace {
// Sounds named in the header.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Characters/AldricPickup"},
    {engine::RequireContent::Kind::Sound, "Sfx/Characters/AldricSelect"}};
}  // namespace

namespace skerwind {

// `upgrades`, `voice` and `monoHero` are not stored: PostLoad restores the first two, and the hero
// generator sets the third at each build.
DECLARE(HeroDefinition) {
  declare.StoredAs("Vavuvo.DarovAzizudu.HeroDefinition");
  FIELDS(id, nameTerm, hue, propertyBank);
  declare.Field("_color", &Self::color);
  FIELDS(voiceName, deathLevelId, recruited);
  declare.Field("_alive", &Self::alive);
  declare.Field("_coins", &Self::coins);
  FIELDS(classUpgrade, itemUpgrade, skillUpgrade, traitUpgrade, usedThisTurn, maxUsesPerTurn,
         timesUsedThisTurn, discount, discountType, statistics);
  declare.BeforeSave(&Self::PreSave);
  declare.AfterRestore(&Self::PostLoad);
}

HeroDefinition::HeroDefinition(int id) : id(id) {}

// Only the change from alive to dead counts, so a second call with false adds nothing, while a
// hero who is revived and dies again counts twice.
void HeroDefinition::SetAlive(bool value) {
  // A hero may die with no campaign open (a card of the new-game screen, a test).
  if (alive && !value && Profile::userSave) {
    ++Profile::userSave->stats->heroesDied;
    if (Profile::campaign && Profile::campaign->stats) ++Profile::campaign->stats->heroesDied;
  }
  alive = value;
}

// Callers never have to test for missing statistics, because the shared blank object stands in for
// them.
IHeroStats& HeroDefinition::Stats() const {
  return statistics ? static_cast<IHeroStats&>(*statistics) : HeroStatsBlank::inst;
}

std::string HeroDefinition::DbgName() const { return Localization::Translate(nameTerm); }

std::string HeroDefinition::ToString() const {
  std::string owned = classUpgrade ? classUpgrade->ToString() + ", " : "Militia, ";
  if (traitUpgrade) owned += traitUpgrade->definition->DbgName() + ", ";
  if (itemUpgrade) owned += itemUpgrade->ToString() + ", ";
  const char* standing = !alive ? "dead" : recruited ? "recruited" : "available";
  return fmt::format("[{}] {} : {}[{} coins] ({})", id, DbgName(), owned, coins, standing);
}

void HeroDefinition::RefreshUpgradesList() {
  upgrades = {classUpgrade, skillUpgrade, itemUpgrade, traitUpgrade};
  std::erase_if(upgrades, [](const Slot& slot) { return !slot; });

  // An empty slot is not maxed, so the achievement needs all three slots filled and at their last
  // level. The trait is not asked about. The test runs at each refresh, on loading too.
  const auto isMaxed = [](const Slot& slot) { return slot && !slot->HasNextLevel(); };
  BasePlatformManager* platform = BasePlatformManager::Instance();
  if (platform && isMaxed(classUpgrade) && isMaxed(skillUpgrade) && isMaxed(itemUpgrade)) {
    platform->UnlockAchievement("ACHIEVEMENT_READY_FOR_ANYTHING");
  }
}

// A pointer to member lets one mapping serve both reading, in GetUpgrade, and writing, in
// TryPurchase.
HeroDefinition::Slot HeroDefinition::* HeroDefinition::SlotOf(HeroUpgradeTypeEnum type) {
  switch (type) {
    case HeroUpgradeTypeEnum::Item:
      return &Self::itemUpgrade;
    case HeroUpgradeTypeEnum::Class:
      return &Self::classUpgrade;
    case HeroUpgradeTypeEnum::Skill:
      return &Self::skillUpgrade;
    case HeroUpgradeTypeEnum::Trait:
      return &Self::traitUpgrade;
    default:
      return nullptr;
  }
}

HeroDefinition::Slot HeroDefinition::GetUpgrade(HeroUpgradeTypeEnum type) const {
  return SlotOf(type) ? this->*SlotOf(type) : nullptr;
}

const SerializableHeroUpgrade* HeroDefinition::Find(const HeroUpgradeDefinition& upgradeDef) const {
  for (const Slot& slot : upgrades) {
    // Upgrades match by the address of their definition. The slot needs no null test, since
    // RefreshUpgradesList erases the empty ones.
    if (slot->definition == &upgradeDef) return slot.get();
  }
  return nullptr;
}

int HeroDefinition::GetUpgradeLevel(const HeroUpgradeDefinition& upgradeDef) const {
  const SerializableHeroUpgrade* owned = Find(upgradeDef);
  // With -1 for an upgrade not owned, adding one gives the next level to buy in either case: 0 for
  // a new one, 2 for one at level 1.
  return owned ? owned->level : -1;
}

void HeroDefinition::SetupHeroState(bool isRecruited, Ref<HeroUpgradeDefinition> traitDef,
                                    HeroUpgradeDefintionWithLevel classDef,
                                    Ref<HeroUpgradeDefinition> itemDef) {
  recruited = isRecruited;
  // Emptied first, because AddUpgrade would keep the definition in a taken slot and change only
  // its level.
  RemoveAllUpgrades();
  if (classDef.def) AddUpgrade(classUpgrade, *classDef.def, classDef.level);
  if (traitDef) SetTrait(*traitDef);
  if (itemDef) AddUpgrade(itemUpgrade, *itemDef, 0);
}

int HeroDefinition::GetUpgradeCost(const HeroUpgradeDefinition& def, int level) const {
  const float share = 1 - (IsDiscounted(def) ? discount : 0);
  // Rounded up in the shop's favour: a level cost of 10 with a discount of 0.25 gives 7.5, so 8
  // coins. The lower bound of 0 keeps a discount above 1 from paying the buyer.
  return std::max(0, CeilToInt(share * def.GetLevelCost(level)));
}

bool HeroDefinition::TryPurchase(HeroUpgradeDefinition& upgradeDef, int level, int& coinBank) {
  const HeroUpgradeTypeEnum type = upgradeDef.TypeEnum();
  const auto slot = SlotOf(type);
  // Two kinds pass: those with a slot other than the trait's, and consumables, which have none.
  // The rest fail before any coin is touched.
  if (slot ? slot == &Self::traitUpgrade : type != HeroUpgradeTypeEnum::Consumable) {
    Fail("unknown type : {}", EnumName(type));
  }
  // Fixed before the hooks run, so nothing they change on the hero alters this price. A bank that
  // equals the cost is enough and ends at 0.
  const int cost = GetUpgradeCost(upgradeDef, level);
  if (coinBank < cost) return false;
  slot ? AddUpgrade(this->*slot, upgradeDef, level) : AddUpgrade(upgradeDef, level);
  coinBank -= cost;
  return true;
}

void HeroDefinition::AddUpgrade(HeroUpgradeDefinition& upgradeDef, int level) {
  upgradeDef.OnPurchased(*this, level);
  upgradeDef.OnAttachedToHero(*this, level);
  // There is no figure until the campaign is built. HeroGenerator calls this hook itself for
  // upgrades that were in a slot by then.
  if (monoHero) upgradeDef.OnAttachedToMonoHero(*monoHero, level);
}

void HeroDefinition::AddUpgrade(Slot& slot, HeroUpgradeDefinition& upgradeDef, int level) {
  if (!slot) slot = SerializableHeroUpgrade::Of(upgradeDef);
  slot->level = level;
  // The hooks read the list: a portrait counts its ranks from it.
  RefreshUpgradesList();
  AddUpgrade(upgradeDef, level);
}

void HeroDefinition::RemoveAllUpgrades() {
  classUpgrade = itemUpgrade = skillUpgrade = nullptr;
  RefreshUpgradesList();
}

void HeroDefinition::PreSave() {
  // Without a voice the name that was loaded stays. Once PostLoad has set a fallback voice, the
  // next save stores that voice's name instead.
  if (voice) voiceName = voice->Name();
}

namespace {

/// The first male voice of the current campaign's heroes. Slots are read before any campaign is
/// built, and then the generator of new heroes stands in.
Ref<HeroVoice> FallbackVoice() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
  if (campaign && campaign->heroGenerator && !campaign->heroGenerator->maleVoices.empty()) {
    return campaign->heroGenerator->maleVoices.front();
  }
  return HeroGeneratorUI::FallbackVoice();
}

}  // namespace

void HeroDefinition::PostLoad() {
  for (const Slot& slot : {classUpgrade, skillUpgrade, itemUpgrade, traitUpgrade}) {
    // Checked before the list is built, because the code below and Find dereference the definition
    // or compare by it.
    if (slot && !slot->definition) Fail("hero {} owns the unknown upgrade '{}'", id, slot->name);
  }
  RefreshUpgradesList();
  // OnPurchased is left out here, as it belongs to the moment of buying and loading is not a
  // purchase.
  for (const Slot& slot : upgrades) slot->definition->OnAttachedToHero(*this, slot->level);

  voice = ResourceList<HeroVoice>::Get(voiceName);
  if (!voice) voice = FallbackVoice();

  // A limit of 0 marks a save that has only the old flag. A hero with `usedThisTurn` set becomes
  // one use out of one, and the flag is cleared so that the counts alone decide from here on.
  if (maxUsesPerTurn == 0) {
    maxUsesPerTurn = 1;
    timesUsedThisTurn = std::exchange(usedThisTurn, false) ? 1 : 0;
  }
  // A stored count of 3 against a limit of 2 becomes 2, so the uses left cannot come out negative.
  timesUsedThisTurn = std::min(timesUsedThisTurn, maxUsesPerTurn);
}

}  // namespace skerwind
