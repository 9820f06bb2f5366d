/*
 * Reseeds the global stream with the caller's seed mixed with a salt: seed 1 and `uniqueSeed` 0
 * give 1 ^ 2791 = 2790.
 */
#include "game/foundation/variation/seeded_component.h"

#include "engine/math/random.h"

namespace skerwind {

DECLARE(SeededComponent) { FIELDS(uniqueSeed); }
DECLARE(GenOption) { FIELDS(tags, ranges, probability); }

void SeededComponent::Seed(int seed) const {
  constexpr int kSaltOffset = 2791;
  Random::Seed(seed ^ (uniqueSeed + kSaltOffset));
}

}  // namespace skerwind
