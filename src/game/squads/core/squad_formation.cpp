/*
 * Computes a grid size and look direction once in the constructor; Get then turns a slot number
 * into an offset without changing anything. Full grids need only a plain snake. Grids with empty
 * cells are handled by look direction, and slots run from low z to high z whichever way the squad
 * looks.
 */
#include "game/squads/core/squad_formation.h"

#include <algorithm>
#include <cmath>

#include "game/navigation/spots/nav_spot.h"

namespace skerwind {

SquadFormation::SquadFormation(int count, const NavSpot& navSpot)
    : SquadFormation(count, navSpot.meshBounds, navSpot.lookDir) {}

SquadFormation::SquadFormation(int count, const Bounds& bounds, Vec3 dir) : count(count) {
  // The larger side is the rounded-up square root: 7 units give a = 3 and b = 3, so 9 cells with 2
  // empty; 5 units give 3 by 2 with 1 empty.
  const int a = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const int b = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(a)));
  const Vec3 size = bounds.Size();
  sizeX = size.x > size.z ? a : b;
  sizeY = size.x > size.z ? b : a;
  squareCount = sizeX * sizeY;
  remainder = squareCount - count;
  // The stronger axis wins; a tie goes to z, and a zero direction ends as 1.
  if (std::abs(dir.x) > std::abs(dir.z)) {
    rotation = dir.x > 0 ? 0 : 2;
  } else {
    rotation = dir.z > 0 ? 3 : 1;
  }
}

Vec3 SquadFormation::Get(int i) const {
  const int X = sizeX, Y = sizeY;
  const float halfX = static_cast<float>(X - 1) / 2, halfY = static_cast<float>(Y - 1) / 2;
  if (remainder == 0) {
    const int q = i / X, m = i % X;
    float x = static_cast<float>(m) - halfX;
    // Every other row is reversed, so consecutive slots stay neighbours where one row ends and the
    // next begins.
    if (q % 2 == 0) x = -x;
    return {x, 0, static_cast<float>(q) - halfY};
  }
  if (rotation == 0 || rotation == 2) return GetAcross(i);
  const float shift = static_cast<float>(remainder) / 2;
  if (rotation == 1) {
    const int q = i / X, m = i % X;
    // Centres the partial last row: 7 units in 3 by 3 leave one there, at -1 + 1 = 0.
    float x = static_cast<float>(m) - halfX + (q == Y - 1 ? shift : 0);
    if (q % 2 == 0) x = -x;
    return {x, 0, static_cast<float>(q) - halfY};
  }
  if (rotation == 3) {
    // Counts from the far end, which puts the partial row at the lowest z, behind a look to +z.
    const int j = count - 1 - i;
    const int q = j / X, m = j % X;
    float x = halfX - static_cast<float>(m) - (q == Y - 1 ? shift : 0);
    if ((Y + q) % 2 == 1) x = -x;
    return {x, 0, halfY - static_cast<float>(q)};
  }
  return Vec3(0);
}

/// Looking along x, the empty cells lie in the last column, one in each short row.
Vec3 SquadFormation::GetAcross(int i) const {
  const int X = sizeX, Y = sizeY, R = remainder;
  // Splits the empty cells between the first A and last B rows. Empty cells arise only from 3
  // units up, where both sides are at least 2, so X - 1 is never zero.
  const int h1 = R - R / 2, h2 = R / 2;
  const int A = rotation == 0 ? h1 : h2;
  const int B = rotation == 0 ? h2 : h1;
  const int j = rotation == 0 ? count - 1 - i : i;
  // Each short row passed skips one cell. With 7 units in 3 by 3, A and B are 1: j = 2 becomes
  // cell 3, the start of the second row.
  const int k = j + std::min(A, j / (X - 1));
  const int cell = k + std::max(0, (X * B + k - squareCount) / (X - 1));
  const int q = cell / X, m = cell % X;
  const bool shortRow = q < A || q >= Y - B;
  const int c = q % 2 == 1 ? m : (shortRow ? X - 2 - m : X - 1 - m);
  const float halfX = static_cast<float>(X - 1) / 2, halfY = static_cast<float>(Y - 1) / 2;
  float x = rotation == 0 ? halfX - static_cast<float>(c) : static_cast<float>(c) - halfX;
  float z = rotation == 0 ? halfY - static_cast<float>(q) : static_cast<float>(q) - halfY;
  // An odd remainder leaves the last column half a step off centre.
  if (R % 2 == 1 && c == X - 1) z += 0.5f;
  return {x, 0, z};
}

}  // namespace skerwind
