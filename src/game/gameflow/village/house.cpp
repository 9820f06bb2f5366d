#include "game/gameflow/village/house.h"

namespace skerwind {

DECLARE(House) { FIELDS(coinCount); }

}  // namespace skerwind
