#pragma once

#include "engine/core/routine.h"
#include "engine/gfx/mesh.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind::MeshExtensions {

/// A new mesh of the sprite's outline, for the caller to destroy.
Ref<Mesh> GetMesh(const Sprite& sprite);

/// Reverses the winding of every triangle.
void Invert(Mesh& mesh);

/// Stores in each tangent the mean normal, by area, of all faces that touch the vertex's position.
/// Outlines pushed out along it stay closed where the mesh has hard edges.
void SoftNormalsInTangents(Ref<Mesh> mesh);
/// The same in steps of one triangle or one position. The mesh changes only in the last step.
Routine<> SoftNormalsInTangetsEnumerator(Ref<Mesh> mesh);

}  // namespace skerwind::MeshExtensions
