#include "game/campaign/checkpoint_house.h"

#include "game/gameflow/village/house.h"

namespace skerwind {

DECLARE(CheckpointHouse) {}

}  // namespace skerwind
