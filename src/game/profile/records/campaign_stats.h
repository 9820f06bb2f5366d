#pragma once

#include "engine/core/reflect.h"
#include "game/squads/raiders/kills_by_type.h"

namespace skerwind {

/// The counts of one campaign, or of all that the player has played.
class CampaignStats {
 public:
  REFLECT(CampaignStats);

  static constexpr int currVersion = 1;

  CampaignStats() { InitVikingTypesKilled(); }

  void KilledViking(VikingType type);
  int GetVikingsKilled() const { return vikingsKilled; }
  /// -1 for a record from before kills were counted by kind.
  int GetVikingsKilled(VikingType type) const { return KillsOf(vikingTypesKilled, type); }

  void InitVikingTypesKilled();
  void ResizeVikingTypesKilled() { PadKills(vikingTypesKilled); }

  int version = currVersion;
  int vikingsKilled = 0;
  int englishKilled = 0;
  int heroesRecruited = 0;
  int heroesDied = 0;
  int islandsVisited = 0;
  int islandsDefended = 0;
  int islandsLost = 0;
  int islandsFled = 0;
  int uniqueIslandsVisited = 0;
  int uniqueIslandsDefended = 0;
  int uniqueIslandsLost = 0;
  int coinsCollected = 0;
  int checkpointsSaved = 0;
  int checkpointsLost = 0;
  int levelRestarts = 0;
  KillsByType vikingTypesKilled;

 private:
  void PostLoad();
};

}  // namespace skerwind
