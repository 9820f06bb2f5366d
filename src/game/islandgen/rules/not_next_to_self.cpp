/*
 * After a placement, visits the cells of a flat ring around it and removes matching idle
 * candidates from each slot that is not done.
 */
#include "game/islandgen/rules/not_next_to_self.h"

#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {
namespace {

Bounds Footprint(const Domino& domino, int margin) {
  Bounds box = domino.GetBounds();
  // The box is flattened to the origin's layer, since the cells tested against it all lie there.
  box.center.y = domino.Offset().y;
  box.extents = {box.extents.x + margin, 0, box.extents.z + margin};
  return box;
}

}  // namespace

DECLARE(NotNextToSelf) { FIELDS(mode, innerWidth, outerWidth); }

bool NotNextToSelf::OnPlaced(Domino& placed, MultiWave& wave) {
  const Bounds inner = Footprint(placed, innerWidth);
  const Bounds outer = Footprint(placed, outerWidth);
  const auto matches = [&](const Domino& other) {
    return mode == Mode::Self ? other.HasModuleOf(placed) : IsInSet(other);
  };
  for (int x = outer.Min().x; x <= outer.Max().x; ++x) {
    for (int z = outer.Min().z; z <= outer.Max().z; ++z) {
      const Vec3Int cell(x, placed.Offset().y, z);
      // Around a box that is just the point x = z = 10, widths 2 and 3 skip 8 to 12 and clear the
      // cells at 7 or 13.
      if (inner.Contains(Vec3(cell)) || !wave.Contains(cell)) continue;
      const Slot& slot = wave.GetSlot(cell);
      if (!slot.IsDone() && !wave.RemoveIdleBackwards(slot.dominos, matches)) return false;
    }
  }
  return true;
}

}  // namespace skerwind
