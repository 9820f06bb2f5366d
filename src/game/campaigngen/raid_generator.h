#pragma once

#include "game/campaign/campaign.h"

namespace skerwind {

/// Fixes every level's raids for a new campaign from the difficulty's curves and the level's rank:
/// waves, bounty per wave, wave spacing and the number of raider kinds.
class RaidGenerator : public Component, public Campaign::ICampaignCreator {
 public:
  REFLECT(RaidGenerator, Component);

  /// Also sets the stream from which the steps after it draw, though it draws nothing itself.
  Routine<> OnCampaigCreation(Ref<Campaign> campaign,
                              std::shared_ptr<ProtoCampaign> protoCampaign) override;
};

}  // namespace skerwind
