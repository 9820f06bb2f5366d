/*
 * Two rules judge a placement by its offset and the grid's size alone, and the third marks its
 * modules for navigation.
 */
#include "game/islandgen/rules/position_rules.h"

#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {

DECLARE(HeightRules) { FIELDS(addMin, multiplyMin, addMax, multiplyMax); }
DECLARE(ProfileLimits) {}
DECLARE(ForcedNavigability) {}

bool HeightRules::AllowPlacement(Vec3 offset, const Placement&, const MultiWave& wave) {
  const float height = wave.size.y;
  return multiplyMin * height + addMin <= offset.y && offset.y <= multiplyMax * height + addMax;
}

bool ProfileLimits::AllowPlacement(Vec3 offset, const Placement&, const MultiWave& wave) {
  const Vec3 size(wave.size);
  // Maps x and z to -1 at one edge and 1 at the other: in 9 cells, 7 gives 0.75. Taking the larger
  // makes the dome square in plan.
  const float across = std::max(std::abs(2 * offset.x / (size.x - 1) - 1),
                                std::abs(2 * offset.z / (size.z - 1) - 1));
  const float up = offset.y / size.y;
  return across * across + up * up <= 1;
}

void ForcedNavigability::OnPreProcess(Module& module) { module.forcedNavigability = true; }

}  // namespace skerwind
