/*
 * Turns the columns of a piece into what the solver matches on: which corners of its cells are
 * solid, which faces can be walked through, and the tags on its outer faces. Patterns pass through
 * ParseColumn and SingleCell into a grid, or a caller builds a larger grid itself, and MakeShape
 * then visits the grid cell by cell. It copies out the four columns of a cell, and AddFaceTokens
 * tags the faces that no other cell of the piece adjoins. Beach length is summed over the same
 * outer faces, at sea level only.
 */
#include "shape.h"

#include <algorithm>
#include <stdexcept>

namespace bake {
namespace {

constexpr int kUp = 2;
constexpr int kDown = 5;
// A side is an index into this table, and sides i and i + 3 face opposite ways. Tokens carry that
// index to main.cpp, whose own table must keep the same order, as must kFaceColumns, kUp and kDown
// here.
constexpr std::array<std::array<int, 3>, 6> kDirections{
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}};
/// The two corner columns, as (x, z) within the cell, on each upright face.
constexpr std::array<std::array<std::array<int, 2>, 2>, 6> kFaceColumns{{
    {{{0, 1}, {1, 1}}},
    {{{1, 0}, {1, 1}}},
    {},
    {{{0, 0}, {1, 0}}},
    {{{0, 0}, {0, 1}}},
    {},
}};
/// A beach that runs along a straight shore, round a point, and into a hollow.
constexpr float kStraightBeach = 0.4f;
constexpr float kOtherBeach = 0.28f;
constexpr float kHollowBeach = 0.1f;

bool IsUpright(int side) { return side != kUp && side != kDown; }

}  // namespace

Column ParseColumn(char symbol) {
  switch (symbol) {
    case '0':
      return Column::Empty;
    case '1':
      return Column::Ground;
    case '2':
      return Column::Solid;
    case 'C':
      return Column::Crag;
  }
  throw std::invalid_argument(std::string("no column is written '") + symbol + "'");
}

namespace {

// Ground and Crag fill only the lower corner, so the inside flags cannot tell them apart; the crag
// tokens do.
bool IsSolidAt(Column column, int cornerY) {
  return cornerY == 0 ? column != Column::Empty : column == Column::Solid;
}

/// The cell's own columns, `[x][z]`.
using CellColumns = std::array<std::array<Column, 2>, 2>;

/// Two empty columns side by side, and no other: the shore runs straight across the cell.
bool IsStraightShore(const CellColumns& columns) {
  const auto empty = [&](int x, int z) { return columns[x][z] == Column::Empty; };
  const int count = empty(0, 0) + empty(1, 0) + empty(0, 1) + empty(1, 1);
  const bool diagonal = (empty(0, 0) && empty(1, 1)) || (empty(1, 0) && empty(0, 1));
  return count == 2 && !diagonal;
}

/// One empty column only: the water is a hollow in the land, a cove or a pond, into which a
/// longship seldom finds a way.
bool IsHollowShore(const CellColumns& columns) {
  int count = 0;
  for (const auto& row : columns) count += std::ranges::count(row, Column::Empty);
  return count == 1;
}

void AddFaceTokens(Cell& cell, const CellColumns& columns, int side, Water water) {
  const std::array<float, 3> centre{kDirections[side][0] * 0.5f, kDirections[side][1] * 0.5f,
                                    kDirections[side][2] * 0.5f};
  const Vec3 faceCentre{centre[0], centre[1], centre[2]};
  if (!IsUpright(side)) {
    const int cornerY = side == kUp ? 1 : 0;
    int solid = 0;
    for (const auto& row : columns) {
      for (const Column column : row) solid += IsSolidAt(column, cornerY);
    }
    const bool mixed = solid > 0 && solid < 4;
    // On a dry "2100" the upper corners count one solid and the lower ones two, so both faces get
    // a cliff tag. At sea level the lower face goes without.
    if (mixed && !(side == kDown && water == Water::Wet)) {
      cell.tokens.push_back({"cliff", faceCentre, side});
    }
    return;
  }
  bool anyEmpty = false;
  for (const auto& [x, z] : kFaceColumns[side]) {
    const Column column = columns[x][z];
    anyEmpty |= column == Column::Empty;
    // Placed at the column rather than the face's centre, so the token also says which side of the
    // face the rock is on: column (1, 0) gives (0.5, 0, -0.5).
    if (column == Column::Crag) cell.tokens.push_back({"crag", {x - 0.5f, 0, z - 0.5f}, side});
  }
  if (water == Water::Wet && anyEmpty) cell.tokens.push_back({"water", faceCentre, side});
}

}  // namespace

ColumnGrid SingleCell(const std::string& pattern) {
  if (pattern.size() != 4) throw std::invalid_argument("a cell has four columns: " + pattern);
  // Going round the cell from (-x, -z) towards +x.
  const Column a = ParseColumn(pattern[0]), b = ParseColumn(pattern[1]),
               c = ParseColumn(pattern[2]), d = ParseColumn(pattern[3]);
  // Rows run along x, so the second one takes d before c: "2100" becomes Solid, Ground and then
  // Empty, Empty.
  return {{{a, b}, {d, c}}};
}

Shape MakeShape(std::string name, const ColumnGrid& columns, Water water) {
  Shape shape{.name = std::move(name), .columns = columns, .wet = water == Water::Wet};
  const int layers = static_cast<int>(columns.size());
  // The first layer and its first row set the size. Other rows are read unchecked, so they must be
  // at least as long.
  const int depth = static_cast<int>(columns.at(0).size()) - 1;
  const int width = static_cast<int>(columns.at(0).at(0).size()) - 1;
  shape.width = width;
  const auto inPiece = [&](int x, int y, int z) {
    return x >= 0 && y >= 0 && z >= 0 && x < width && y < layers && z < depth;
  };

  for (int z = 0; z < depth; ++z) {
    for (int y = 0; y < layers; ++y) {
      for (int x = 0; x < width; ++x) {
        Cell& cell = shape.cells.emplace_back(Cell{.x = x, .y = y, .z = z});
        CellColumns own;
        for (int cx = 0; cx < 2; ++cx) {
          for (int cz = 0; cz < 2; ++cz) own[cx][cz] = columns[y][z + cz][x + cx];
        }
        for (int corner = 0; corner < 8; ++corner) {
          cell.inside[corner] = IsSolidAt(own[corner & 1][(corner >> 2) & 1], (corner >> 1) & 1);
        }
        for (int side = 0; side < 6; ++side) {
          const auto& d = kDirections[side];
          cell.internal[side] = inPiece(x + d[0], y + d[1], z + d[2]);
          // Faces inside the piece keep no tokens, stay unwalkable and add no beach.
          if (cell.internal[side]) continue;
          const Water layerWater = y == 0 ? water : Water::Dry;
          AddFaceTokens(cell, own, side, layerWater);
          if (!IsUpright(side)) continue;
          const Column first = own[kFaceColumns[side][0][0]][kFaceColumns[side][0][1]];
          const Column second = own[kFaceColumns[side][1][0]][kFaceColumns[side][1][1]];
          // Walkability follows from the columns alone, as the keys do.
          cell.walkable[side] = first == Column::Ground || second == Column::Ground;
          const bool beach = (first == Column::Ground && second == Column::Empty) ||
                             (first == Column::Empty && second == Column::Ground);
          // Wet "1100" has ground beside water on its two x faces and gets 2 * 0.4 = 0.8; "1000"
          // gets 0.56 and "1110" 0.2. Crag or solid rock beside water adds nothing, so "2100" gets
          // 0.4 from its +x face alone.
          if (beach && layerWater == Water::Wet) {
            shape.beachLength += IsStraightShore(own) ? kStraightBeach
                                 : IsHollowShore(own) ? kHollowBeach
                                                      : kOtherBeach;
          }
        }
      }
    }
  }
  return shape;
}

}  // namespace bake
