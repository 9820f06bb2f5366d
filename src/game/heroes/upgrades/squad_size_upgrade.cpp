#include "game/heroes/upgrades/squad_size_upgrade.h"

namespace skerwind {

DECLARE(SquadSizeUpgrade) { FIELDS(sizeAtLevel); }

DECLARE(HeroTraitExtraUnit) {}

}  // namespace skerwind
