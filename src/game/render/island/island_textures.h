#pragma once

#include "engine/core/ref.h"
#include "game/prelude.h"

namespace skerwind {

class Island;
class TexturePool;

/// The spare textures that an island's looks borrow: its campaign's, or, for an island shown
/// outside a campaign, one kept for the whole program.
Ref<TexturePool> IslandTexturePool(const Ref<Island>& island);

}  // namespace skerwind
