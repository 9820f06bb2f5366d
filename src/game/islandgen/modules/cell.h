#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "game/islandgen/modules/constants.h"

namespace skerwind::catalogue {

struct Corner {
  Vec3 pos{0};
  bool inside = false;  ///< Of the module's solid.
};

/// A line where a module's surface meets a cell's face. Neighbours must show the same ones. Edges
/// are never compared with meshes, so one of no length serves as a mere token.
struct Edge {
  REFLECT_FIELDS(Edge, extraString, side, v0, v1, normal, normalPrecision);

  Vec3 v0{0};  ///< From the cell's centre; in a claim, from the face's.
  Vec3 v1{0};
  Vec3 normal{0};
  Vec3 side{0};               ///< The outward direction of its face.
  std::string extraString;    ///< A tag that must match across the face.
  float normalPrecision = 1;  ///< Larger values demand closer normals.
  std::string name;           ///< In a claim, the text that it adds to its face's key.

  Vec3 GetVertex(int index) const { return index == 0 ? v0 : v1; }
};

/// One unit cube of a module. Content lists indices: `inside: [0, 1, 4, 5]` for the corners in the
/// solid, `internal: [1]` and `walkable: [0, 3]` for sides.
struct Cell {
  REFLECT(Cell);

  explicit Cell(Vec3 pos = kZero);

  Vec3 pos;  ///< Whole numbers, in the module's space.
  std::vector<Edge> edges;
  std::array<Corner, Constants::cornerCount> corners;
  std::array<bool, Constants::sideCount> internalSide{};  ///< Shared with the module's next cell.
  std::array<bool, Constants::sideCount> navigable{};
};

}  // namespace skerwind::catalogue
