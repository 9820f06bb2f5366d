/*
 * When one candidate alone is left to show a key on a face, removes its mirror image from the cell
 * across that face, before the two can meet.
 */
#include "game/islandgen/rules/no_mirrors.h"

#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {
namespace {

Mat4 OrientationOf(const Domino& domino) {
  return domino.GetPlacement().FirstOrientedModule().settings.Matrix();
}

bool SameMatrix(const Mat4& a, const Mat4& b) {
  return Same(a[0], b[0]) && Same(a[1], b[1]) && Same(a[2], b[2]) && Same(a[3], b[3]);
}

}  // namespace

DECLARE(NoMirrors) {}

bool NoMirrors::OnLast(Domino& last, MultiWave& wave, int side, const Claim& claim, Slot& slot) {
  const Vec3Int cell = slot.pos + Constants::directions[side];
  if (!wave.Contains(cell) || wave.GetSlot(cell).IsDone()) return true;

  // A face along x gives the flip (-1, 1, 1), which turns the candidate's orientation into its
  // reflection.
  Vec3 flip = kOne;
  flip[Constants::components[side]] = -1;
  const Mat4 mirrored = ScaleMatrix(flip) * OrientationOf(last);
  for (Domino* other : wave.GetSlot(cell).WithKey(Constants::opposites[side], claim.keys[side])) {
    // Only the first mirror image counts; one that is placed or going already is left alone.
    if (other != &last && other->HasModuleOf(last) && SameMatrix(OrientationOf(*other), mirrored)) {
      // Returning at once also keeps the loop off a list that the removal may have changed.
      return wave.RemoveDomino(*other);
    }
  }
  return true;
}

}  // namespace skerwind
