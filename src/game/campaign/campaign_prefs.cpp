/*
 * Registers the three choices for a new campaign under a fixed stored name and formats them as one
 * line of text.
 */
#include "game/campaign/campaign_prefs.h"

#include "engine/core/compose.h"

namespace skerwind {

DECLARE(CampaignPrefs) {
  declare.StoredAs("Vavuvo.DarovAzizudu.CampaignPrefs");
  FIELDS(difficulty, skipTutorial, allowReplays);
}

std::string CampaignPrefs::ToString() const {
  return Compose("{0}, Skip Tutorial = {1}, Allow Replays = {2}", difficulty, skipTutorial,
                 allowReplays);
}

}  // namespace skerwind
