#pragma once

#include <array>
#include <string>
#include <vector>

namespace bake {

/// What stands on one corner column of a cell: the island is a height field over these.
enum class Column {
  Empty,   ///< Air above, or sea at the bottom layer.
  Ground,  ///< The lower corner is solid: the ground of this layer, which one can walk.
  Solid,   ///< Both corners are solid: the ground is higher up.
  Crag,    ///< Solid like ground, but a rock that no one walks over.
};

/// The corner columns of a piece, `columns[layer][z][x]`, one more on x and z than it has cells.
using ColumnGrid = std::vector<std::vector<std::vector<Column>>>;

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

/// Sea-level pieces tag their faces that touch the sea. Others tag their cliff tops and feet.
enum class Water { Dry, Wet };

/// A token on a face, which the neighbour's face must show as well.
struct Token {
  std::string tag;
  Vec3 at;   ///< From the cell's centre.
  int side;  ///< The face it lies on.
};

struct Cell {
  int x = 0, y = 0, z = 0;
  std::array<bool, 8> inside{};  ///< By corner index: bit 0 is x, bit 1 is y and bit 2 is z.
  std::array<bool, 6> internal{};
  std::array<bool, 6> walkable{};
  std::vector<Token> tokens;
};

/// A piece of the kit, as the solver sees it.
struct Shape {
  std::string name;
  std::vector<Cell> cells;
  float beachLength = 0;
  bool isNull = false;
  int coins = 0;      ///< Above 0 for a house.
  std::string house;  ///< The template of the house that stands on it.
  /// Cells across; the piece stands at its own place in the scene, this far from the next.
  int width = 1;
  ColumnGrid columns;      ///< What it was worked out from, for its geometry.
  bool wet = false;        ///< Stands at sea level.
  bool ramp = false;       ///< Its middle column climbs from the low row to the high one.
  bool stairs = false;     ///< A ramp whose climb is cut in stone steps rather than turf.
  bool arch = false;       ///< A sea cliff with a rock arch standing out from it.
  bool waterfall = false;  ///< A sea cliff down which a stream falls.
  /// Another shape of the piece of this name: the same cells, sets and faces, with its own
  /// outline within them. The solver sees the two as one and picks between them.
  std::string variantOf;
  int shapeIndex = 0;  ///< Which of a piece's shapes this is; 0 for the piece itself.
};

/// '0', '1', '2' or 'C'.
Column ParseColumn(char symbol);

/// Works out the cells of a piece from its columns. Only the lowest layer of a wet piece stands at
/// sea level.
Shape MakeShape(std::string name, const ColumnGrid& columns, Water water);

/// A single cell whose columns go round it from (-x, -z): "2100" has a solid column at (-x, -z)
/// and ground at (+x, -z). 'C' is a crag.
ColumnGrid SingleCell(const std::string& pattern);

}  // namespace bake
