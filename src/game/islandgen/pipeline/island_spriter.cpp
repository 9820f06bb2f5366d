/*
 * Registers itself as the island's spriter, then steps the campaign's sprite baker to its end,
 * yielding in interruptable mode after each step so that the build can pause there.
 */
#include "game/islandgen/pipeline/island_spriter.h"

#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaigngen/level_sprite_baker.h"
#include "game/gameflow/island/island.h"

namespace skerwind {

DECLARE(IslandSpriter) {}

Routine<GenInfo> IslandSpriter::OnIslandProcess(Ref<Island> island, const SavedWave&) {
  island->spriter = this;
  const Ref<Campaign> campaign = island->levelNode->GetCampaign();
  Routine<> bake = campaign->levelSpriteBaker->BakeSprite(island);
  while (bake.Step()) co_yield {"", GenInfo::Mode::interruptable};
}

}  // namespace skerwind
