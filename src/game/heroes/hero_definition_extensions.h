#pragma once

#include <limits>
#include <optional>

#include "game/heroes/hero_definition.h"

/// What the shop and the banners ask about a hero.
namespace skerwind::HeroDefinitionExtensions {

inline constexpr int kNoCostLimit = std::numeric_limits<int>::max();

/// The next level of an upgrade, and what this hero would pay for it.
struct UpgradeOffer {
  Ref<HeroUpgradeDefinition> upgrade;
  int level = -1;
  int cost = 0;
};

// Among equal costs the first asset wins. What is free is never offered.
std::optional<UpgradeOffer> GetCheapestAvailableUpgrade(const HeroDefinition& hero);
std::optional<UpgradeOffer> GetMostExpensiveAvailableUpgrade(const HeroDefinition& hero,
                                                             int maxCost);

/// `kNoCostLimit` when nothing is on offer.
int GetCheapestAvailableUpgradeCost(const HeroDefinition& hero);
/// -1 when nothing is on offer.
int GetMostExpensiveAvailableUpgradeCost(const HeroDefinition& hero, int maxCost);

/// The hero's colour at half its saturation.
Color GetUIBannerColor(const HeroDefinition& hero);
Color GetComplimentaryUIBannerColor(const HeroDefinition& hero);

/// The name of the hero's rank: that of a militia without a class.
const std::string& GetClassDisplayTerm(const HeroDefinition& hero);

}  // namespace skerwind::HeroDefinitionExtensions
