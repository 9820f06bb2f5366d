/*
 * Counts a campaign's events and upgrades older records after a restore.
 */
#include "game/profile/records/campaign_stats.h"

namespace skerwind {

DECLARE(CampaignStats) {
  declare.StoredAs("Vavuvo.DarovAzizudu.ProfileInternals.CampaignStats");
  FIELDS(version, vikingsKilled, englishKilled, heroesRecruited, heroesDied, islandsVisited,
         islandsDefended, islandsLost, islandsFled, uniqueIslandsVisited, uniqueIslandsDefended,
         uniqueIslandsLost, coinsCollected, checkpointsSaved, checkpointsLost, levelRestarts,
         vikingTypesKilled);
  declare.AfterRestore(&Self::PostLoad);
}

void CampaignStats::KilledViking(VikingType type) {
  ++vikingsKilled;
  CountKills(vikingTypesKilled, type, 1);
}

void CampaignStats::InitVikingTypesKilled() {
  if (!vikingTypesKilled) vikingTypesKilled.emplace();
  ResizeVikingTypesKilled();
}

// Pads the kills by kind but does not create a missing table, so an old record still answers -1;
// InitVikingTypesKilled creates one.
void CampaignStats::PostLoad() {
  // Version 0 counted each death twice.
  if (version == 0) heroesDied /= 2;
  // Raised only after the halving, so the next load does not halve again.
  version = currVersion;
  ResizeVikingTypesKilled();
}

}  // namespace skerwind
