/*
 * Finds the mesh through the `MeshFilter` on the same object, keeping that handle once found, and
 * turns it into one draw item for each material.
 */
#include "engine/gfx/mesh_renderer.h"

#include "engine/gfx/draw_list.h"

namespace engine {

DECLARE(MeshFilter) { FIELDS(mesh); }
DECLARE(MeshRenderer) { FIELDS(firstIndex, indexCount); }

const Mesh* MeshRenderer::FindMesh() const {
  if (!filter) filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh.Get() : nullptr;
}

Bounds MeshRenderer::LocalBounds() const { return FindMesh() ? FindMesh()->GetBounds() : Bounds(); }

void MeshRenderer::CollectDraws(const Camera&, DrawList& list) {
  // Only zero stops here: a negative count goes on and stands for all the indices.
  if (indexCount == 0) return;
  AddForEachMaterial({.mesh = FindMesh(),
                      .matrix = transform->LocalToWorld(),
                      .firstIndex = firstIndex,
                      .indexCount = indexCount},
                     list);
}

}  // namespace engine
