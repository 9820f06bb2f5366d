#pragma once

#include <vector>

#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"

namespace skerwind {

/// Makes the hero's squad larger, and the hero's look show more ranks.
class SquadSizeUpgrade : public HeroUpgradeDefinition, public MonoHero::IRankModifier {
 public:
  REFLECT(SquadSizeUpgrade, HeroUpgradeDefinition);

  void OnAttachedToMonoHero(MonoHero& monoHero, int level) override;
  void OnAppliedToSquad(EnglishSquad& squad, int level) override;
  void ModifyRank(int& rankCount, const SerializableHeroUpgrade& upgrade) override;

  /// How many soldiers the squad grows by at that level; the squad starts from nine.
  int ExtraSoldiers(int level) const { return sizeAtLevel.at(level) - kBaseSquadSize; }
  /// How many ranks the look gains at that level.
  static int ExtraRanks(int level) { return 2 * level + 2; }

  std::vector<int> sizeAtLevel{12, 16};  ///< One for each level.

 private:
  static constexpr int kBaseSquadSize = 9;
};

/// A trait that brings one more soldier, and one more rank to the look.
class HeroTraitExtraUnit : public HeroUpgradeDefinition, public MonoHero::IRankModifier {
 public:
  REFLECT(HeroTraitExtraUnit, HeroUpgradeDefinition);

  void OnAppliedToSquad(EnglishSquad& squad, int level) override;
  void ModifyRank(int& rankCount, const SerializableHeroUpgrade& upgrade) override;

  static constexpr int kExtraSoldiers = 1;
  static constexpr int kExtraRanks = 1;
};

}  // namespace skerwind
