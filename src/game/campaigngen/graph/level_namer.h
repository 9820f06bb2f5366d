#pragma once

#include <string>
#include <vector>

#include "game/campaign/campaign.h"

namespace skerwind {

/// The term keys of the island names, read once from the texts.
struct IslandNameTerms {
  static const std::vector<std::string>& Names();         ///< "ISLAND_NAMES", all of it.
  static const std::vector<std::string>& GenericNames();  ///< "ISLAND_NAMES/GENERIC".
};

/// Names the levels of a new campaign: the start and the end from the generic names, the others
/// from the shuffled island names, which repeat only when there are more levels than names.
class LevelNamer : public CampaignComponent, public Campaign::ICampaignCreator {
 public:
  REFLECT(LevelNamer, CampaignComponent);

  /// Throws when the texts hold fewer than two generic names, or no other name for the levels
  /// between.
  Routine<> OnCampaigCreation(Ref<Campaign> campaign,
                              std::shared_ptr<ProtoCampaign> protoCampaign) override;

  std::vector<std::string> randomNames;
  std::vector<std::string> randomGenericNames;
};

}  // namespace skerwind
