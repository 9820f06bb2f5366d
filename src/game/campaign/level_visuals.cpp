#include "game/campaign/level_visuals.h"

#include "game/campaign/campaign.h"
#include "game/campaigngen/level_sprite_baker.h"

namespace skerwind {

DECLARE(LevelVisuals) { FIELDS(mapImage); }

void LevelVisuals::OnLevelSetup(LevelNode& level) {
  const Ref<Campaign> campaign = level.GetCampaign();
  if (!mapImage || !campaign || !campaign->levelSpriteBaker) return;
  mapImage->SetSprite(campaign->levelSpriteBaker->GetSprite(*level.LevelStateRecord()));
  mapImage->SetNativeSize();
}

}  // namespace skerwind
