/*
 * Answers questions about a hero's prices, colours and rank without changing the hero. Both offer
 * searches share one scan over all upgrade definitions, which takes the comparison and the price
 * limit as arguments, and the cost functions turn a missing offer into a marker value. The
 * complementary colour is built on the already softened banner colour.
 */
#include "game/heroes/hero_definition_extensions.h"

#include "game/foundation/access/resource_list.h"
#include "game/heroes/upgrades/hero_class_upgrade_definition.h"

namespace skerwind::HeroDefinitionExtensions {
namespace {

// One level with a price is enough, so an upgrade whose first level is free and second costs 5
// passes here.
bool IsPurchasable(const HeroUpgradeDefinition& definition) {
  return std::ranges::any_of(definition.levels, [](const auto& level) { return level.cost > 0; });
}

template <class IsBetter>
std::optional<UpgradeOffer> GetBestAvailableUpgrade(const HeroDefinition& hero, IsBetter isBetter,
                                                    int maxCost) {
  std::optional<UpgradeOffer> best;
  for (const Ref<HeroUpgradeDefinition>& upgrade : ResourceList<HeroUpgradeDefinition>::GetList()) {
    const int next = hero.GetUpgradeLevel(*upgrade) + 1;
    if (!IsPurchasable(*upgrade) || !upgrade->AvailableFor(hero, next)) continue;
    const int cost = hero.GetUpgradeCost(*upgrade, next);
    // This is the price after the discount, so a level that a full discount brings to 0 is dropped
    // too.
    if (cost <= 0 || cost > maxCost) continue;
    // The comparison must stay strict: with costs 8, 5, 5 the first 5 is kept, while `<=` would
    // pick the last.
    if (!best || isBetter(cost, best->cost)) best = UpgradeOffer{upgrade, next, cost};
  }
  return best;
}

}  // namespace

std::optional<UpgradeOffer> GetCheapestAvailableUpgrade(const HeroDefinition& hero) {
  return GetBestAvailableUpgrade(hero, std::less(), kNoCostLimit);
}

std::optional<UpgradeOffer> GetMostExpensiveAvailableUpgrade(const HeroDefinition& hero,
                                                             int maxCost) {
  return GetBestAvailableUpgrade(hero, std::greater(), maxCost);
}

int GetCheapestAvailableUpgradeCost(const HeroDefinition& hero) {
  const std::optional<UpgradeOffer> offer = GetCheapestAvailableUpgrade(hero);
  // The largest int makes a test for enough coins fail without a separate check for no offer.
  return offer ? offer->cost : kNoCostLimit;
}

int GetMostExpensiveAvailableUpgradeCost(const HeroDefinition& hero, int maxCost) {
  const std::optional<UpgradeOffer> offer = GetMostExpensiveAvailableUpgrade(hero, maxCost);
  return offer ? offer->cost : -1;
}

Color GetUIBannerColor(const HeroDefinition& hero) {
  const Vec3 hsv = hero.GetColor().ToHsv();
  return Color::FromHsv(hsv.x, hsv.y / 2, hsv.z);
}

Color GetComplimentaryUIBannerColor(const HeroDefinition& hero) {
  const Vec3 hsv = GetUIBannerColor(hero).ToHsv();
  // Half a turn round the hue circle: 0.7 becomes 1.2 and wraps to 0.2.
  return Color::FromHsv(std::fmod(hsv.x + 0.5f, 1.0f), hsv.y, hsv.z);
}

const std::string& GetClassDisplayTerm(const HeroDefinition& hero) {
  static const std::string militia = "UPGRADES/GENERIC/LEVEL_CLASS/MILITIA";
  const HeroDefinition::Slot owned = hero.GetUpgrade(HeroUpgradeTypeEnum::Class);
  const auto definition = owned ? owned->definition.As<HeroClassUpgradeDefinition>() : nullptr;
  // Stored levels start at 0 and squad levels at 1, as in SquadLevel.
  return definition ? definition->GetSquadLevelTerm(owned->level + 1) : militia;
}

}  // namespace skerwind::HeroDefinitionExtensions
