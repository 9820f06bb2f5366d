/*
 * Picks the pool that an island's textures are borrowed from, falling back to a shared one when
 * there is no level, campaign or campaign pool.
 */
#include "game/render/island/island_textures.h"

#include "engine/core/scene_object.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/foundation/pools/texture_pool.h"
#include "game/gameflow/island/island.h"

namespace skerwind {

Ref<TexturePool> IslandTexturePool(const Ref<Island>& island) {
  if (island && island->levelNode) {
    if (const Ref<Campaign> campaign = island->levelNode->GetComponentInParent<Campaign>();
        campaign && campaign->texturePool) {
      return campaign->texturePool;
    }
  }
  // Made on the first call that needs it and held from then on, so later islands outside a
  // campaign reuse its textures.
  static Ref<TexturePool> spares;
  if (!spares) {
    const Ref<SceneObject> keeper = SceneObject::Create("Island Textures");
    spares = keeper->AddComponent<TexturePool>();
  }
  return spares;
}

}  // namespace skerwind
