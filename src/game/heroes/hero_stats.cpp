/*
 * Stores a hero's counters and finds the field for a Counter through a table of member pointers.
 */
#include "game/heroes/hero_stats.h"

namespace skerwind {

HeroStatsBlank HeroStatsBlank::inst;

DECLARE(HeroStats) {
  declare.StoredAs("Vavuvo.DarovAzizudu.HeroStats");
  FIELDS(vikingsKilled, bountiesCollected, soldiersLost, islandsVisited, timesFled, islandsWon,
         collectedCoins, vikingTypesKilled);
  declare.AfterRestore(&Self::ResizeVikingTypesKilled);
}

int HeroStats::* HeroStats::FieldOf(Counter counter) {
  // The order must follow that of Counter, whose value is the index; `at` throws for one past the
  // end.
  static constexpr std::array kFields{
      &Self::vikingsKilled, &Self::bountiesCollected, &Self::soldiersLost,  &Self::islandsVisited,
      &Self::timesFled,     &Self::islandsWon,        &Self::collectedCoins};
  return kFields.at(static_cast<size_t>(counter));
}

void HeroStats::KilledViking(VikingType type, int count) {
  // Total and per-type counts rise together here.
  vikingsKilled += count;
  CountKills(vikingTypesKilled, type, count);
}

}  // namespace skerwind
