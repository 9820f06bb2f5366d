#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/variation/property_bank.h"
#include "game/heroes/hero_stats.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/profile/records/stored_color.h"

namespace skerwind {

class HeroVoice;

/// What a save keeps of one hero: who they are, what they own, and how often they may still fight
/// in this turn.
class HeroDefinition {
 public:
  REFLECT(HeroDefinition);

  using Slot = Shared<SerializableHeroUpgrade>;

  static constexpr std::string_view loadoutPickupSound = "Sfx/Characters/AldricPickup";
  static constexpr std::string_view loadoutPlaceSound = "Sfx/Characters/AldricSelect";

  explicit HeroDefinition(int id = -1);

  /// The banner's colour.
  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }

  bool Alive() const { return alive; }
  /// A death is counted in the player's and the campaign's statistics.
  void SetAlive(bool value);

  bool Recruitable() const { return alive && !recruited; }
  bool Available() const { return alive && recruited; }
  bool AvailableThisTurn() const { return Available() && timesUsedThisTurn < maxUsesPerTurn; }
  bool Fatigued() const { return alive && timesUsedThisTurn >= maxUsesPerTurn; }
  bool HasCornucopiaDeployAvailable() const {
    return alive && maxUsesPerTurn - timesUsedThisTurn >= 2;
  }

  IHeroStats& Stats() const;
  /// 0 for militia.
  int SquadLevel() const { return classUpgrade ? classUpgrade->level + 1 : 0; }
  std::string DbgName() const;
  std::string ToString() const;

  /// The occupied slots, in the order class, skill, item, trait.
  const std::vector<Slot>& Upgrades() const { return upgrades; }
  /// Call it after writing a slot directly.
  void RefreshUpgradesList();
  /// None for consumables, which have no slot.
  Slot GetUpgrade(HeroUpgradeTypeEnum type) const;
  bool Has(const HeroUpgradeDefinition& upgradeDef) const { return Find(upgradeDef) != nullptr; }
  /// -1 when the hero does not own it.
  int GetUpgradeLevel(const HeroUpgradeDefinition& upgradeDef) const;

  /// Empties all slots but the trait's, and fills those for which something is given.
  void SetupHeroState(bool isRecruited, Ref<HeroUpgradeDefinition> traitDef,
                      HeroUpgradeDefintionWithLevel classDef, Ref<HeroUpgradeDefinition> itemDef);
  void SetTrait(HeroUpgradeDefinition& traitDef) { AddUpgrade(traitUpgrade, traitDef, 0); }

  bool IsDiscounted(const HeroUpgradeDefinition& def) const {
    return def.TypeEnum() == discountType;
  }
  int GetUpgradeCost(const HeroUpgradeDefinition& def, int level) const;
  /// Buys up to that level if `coinBank` covers it. The caller has asked `AvailableFor`. Traits
  /// cannot be bought, and throw.
  bool TryPurchase(HeroUpgradeDefinition& upgradeDef, int level, int& coinBank);

  /// Runs the upgrade's hooks without giving it a slot.
  void AddUpgrade(HeroUpgradeDefinition& upgradeDef, int level);
  /// A slot that is taken keeps its upgrade and only changes its level.
  void AddUpgrade(Slot& slot, HeroUpgradeDefinition& upgradeDef, int level);
  /// All but the trait.
  void RemoveAllUpgrades();

  int id;  ///< Also the hero's place in the campaign's list.
  std::string nameTerm;
  float hue = 0;
  PropertyBank propertyBank;  ///< Every choice that was made for the hero's look.
  Ref<HeroVoice> voice;
  int deathLevelId = -1;
  bool recruited = false;
  int coins = 0;  ///< Only old saves have any; loading moves them to the campaign's bank.
  Slot classUpgrade;
  Slot itemUpgrade;
  Slot skillUpgrade;
  Slot traitUpgrade;
  bool usedThisTurn = false;  ///< Only in saves from before the two counts below.
  uint8_t maxUsesPerTurn = 1;
  uint8_t timesUsedThisTurn = 0;
  float discount = 0;  ///< The share taken off the cost of upgrades of `discountType`.
  HeroUpgradeTypeEnum discountType = HeroUpgradeTypeEnum::Consumable;
  Shared<HeroStats> statistics = std::make_shared<HeroStats>();
  Ref<MonoHero> monoHero;  ///< The hero's look, while the campaign is loaded.

 private:
  const SerializableHeroUpgrade* Find(const HeroUpgradeDefinition& upgradeDef) const;
  /// Null for a kind that has no slot.
  static Slot HeroDefinition::* SlotOf(HeroUpgradeTypeEnum type);
  void PreSave();
  void PostLoad();

  stored::Color color;
  std::string voiceName;
  bool alive = true;
  std::vector<Slot> upgrades;
};

}  // namespace skerwind
