#pragma once

#include "engine/gfx/mesh.h"
#include "game/prelude.h"

/// Shared meshes one unit across in the xy plane, built on first use and again if destroyed.
namespace skerwind::MeshPrimitives {

/// Its front faces +z.
Ref<Mesh> Quad();
/// A square standing on a corner. Its front faces -z.
Ref<Mesh> Diamond();

}  // namespace skerwind::MeshPrimitives
