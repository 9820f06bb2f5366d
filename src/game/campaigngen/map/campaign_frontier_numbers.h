#pragma once

#include "game/campaign/campaign.h"

namespace engine {
class Text;
}

namespace skerwind {

/// The frontier's step numbers along its lines, near the bottom and the top border of the map:
/// the line between depths k − 1 and k carries k. A number goes once the frontier reaches its
/// line, and brightens while its line is shown as the next step.
class CampaignFrontierNumbers : public CampaignComponent, public Campaign::ICampaignGenerator {
 public:
  REFLECT(CampaignFrontierNumbers, CampaignComponent);

  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;

  Ref<Text> bundleText;  ///< Copied for each number, beside itself; its alpha is the resting one.
  std::vector<Ref<Text>> numbers;
};

}  // namespace skerwind
