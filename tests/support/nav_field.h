#pragma once

#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind {

/// A flat field of unit squares from the origin, `width` along x and 2 along z, on an object of
/// its own.
Ref<NavigationMesh> FlatNavField(int width);

}  // namespace skerwind
