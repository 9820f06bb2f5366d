#pragma once

#include "engine/math/bounds.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

class NavSpot;

/// Lays `count` units out as a grid around a spot, the longer side of the spot taking the larger
/// number of units, and gives each slot's offset: world x and z, one apart, about the middle.
/// The grid is filled in a snake; a partly empty line stands on the side away from the look.
struct SquadFormation {
  SquadFormation(int count, const NavSpot& navSpot);
  SquadFormation(int count, const Bounds& bounds, Vec3 dir);

  /// For 0 <= index < count.
  Vec3 Get(int index) const;

  int count = 0;
  int sizeX = 0;     ///< Columns, along x.
  int sizeY = 0;     ///< Rows, along z.
  int rotation = 0;  ///< 0 looks to +x, 1 to -z, 2 to -x, 3 to +z.
  int squareCount = 0;
  int remainder = 0;  ///< Empty cells.

 private:
  Vec3 GetAcross(int index) const;
};

}  // namespace skerwind
