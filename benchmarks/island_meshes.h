#pragma once

#include "engine/core/ref.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind::bench {

/// The walkable ground of the largest island, 11 x 11 cells at about six triangles a cell (3,200
/// triangles), rolling by `amplitude` and built with sea all round. Starts a fresh world.
Ref<NavigationMesh> IslandMesh(float amplitude = 0.3f);

}  // namespace skerwind::bench
