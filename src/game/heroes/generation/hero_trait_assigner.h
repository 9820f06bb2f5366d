#pragma once

#include "game/foundation/debug/debug_channel_group.h"

#include <vector>

#include "game/campaign/campaign.h"
#include "game/heroes/hero_definition.h"

namespace skerwind {

class LevelState;

/// A step of a new campaign: hands out traits, first to the heroes who wait on the map as rewards
/// that the player keeps, then to others drawn at random, by how much each trait is worth having.
class HeroTraitAssigner : public CampaignComponent, public Campaign::ICampaignCreator {
 public:
  REFLECT(HeroTraitAssigner, CampaignComponent);

  static inline DebugChannelGroup dbgGroup{"HeroTraitAssigner", EVerbosity::Quiet, 100};
  static constexpr int numTraits = 7;  ///< Most traits in a campaign, the starting heroes' too.

  Routine<> OnCampaigCreation(Ref<Campaign> campaign,
                              std::shared_ptr<ProtoCampaign> protoCampaign) override;

  /// The same for any roster and levels. The roster must outlive the routine.
  static Routine<> AssignTraits(std::vector<Shared<HeroDefinition>>* roster,
                                std::vector<Shared<LevelState>> levels);

  /// Throws for an unlock value that it does not know.
  static float GetTraitWeight(const HeroUpgradeDefinition& trait, bool allowNegative,
                              const std::vector<Ref<HeroUpgradeDefinition>>& unlocked);
  static float GetMetaRewardWeight(const HeroUpgradeDefinition& trait,
                                   const std::vector<Ref<HeroUpgradeDefinition>>& unlocked);
  /// Gives the trait at `traitIdx` to the hero at `heroIdx` if it is worth a reward, and takes it
  /// from the list. Otherwise, or when there is no such hero, sets `heroIdx` to -1.
  static bool MaybeAssignMetaRewardTrait(const std::vector<Shared<HeroDefinition>>& heroes,
                                         std::vector<Ref<HeroUpgradeDefinition>>& traitDefs,
                                         const std::vector<Ref<HeroUpgradeDefinition>>& unlocked,
                                         int& heroIdx, int traitIdx);
  /// The heroes of the first two levels that are rewards kept across campaigns, or -1.
  static void GetMetaHeroIdx(const std::vector<Shared<LevelState>>& levels, int& idx0, int& idx1);
};

}  // namespace skerwind
