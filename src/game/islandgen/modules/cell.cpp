/*
 * Reads a cell from content, where short lists of indices stand for its arrays of flags, and gives
 * a new cell its corner positions.
 */
#include "game/islandgen/modules/cell.h"

#include "engine/content/value_reader.h"

namespace skerwind::catalogue {

DECLARE(Cell) {
  FIELDS(pos, edges);
  // The shorthands only ever set flags, so an index left out keeps its default of false. `at`
  // throws on an index outside the array.
  declare.Shorthand("inside", [](Cell& cell, const Node& node, ValueReader& reader) {
    for (const int corner : reader.Read<std::vector<int>>(node)) {
      cell.corners.at(corner).inside = true;
    }
  });
  declare.Shorthand("internal", [](Cell& cell, const Node& node, ValueReader& reader) {
    for (const int side : reader.Read<std::vector<int>>(node)) cell.internalSide.at(side) = true;
  });
  declare.Shorthand("walkable", [](Cell& cell, const Node& node, ValueReader& reader) {
    for (const int side : reader.Read<std::vector<int>>(node)) cell.navigable.at(side) = true;
  });
}

Cell::Cell(Vec3 pos) : pos(pos) {
  for (int i = 0; i < Constants::cornerCount; ++i) corners[i].pos = Constants::corners[i];
}

}  // namespace skerwind::catalogue
