#pragma once

#include "game/foundation/geometry/graph.h"

namespace engine {
class Mesh;
}

namespace skerwind::GraphTools {

/// The mesh must be closed, have normals, and give each polygon vertices of its own, as flat
/// shading does. Throws when two triangles run along one side in the same direction.
Graph MeshToGraph(const Mesh& mesh);

}  // namespace skerwind::GraphTools
