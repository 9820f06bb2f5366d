#pragma once

#include <vector>

#include "engine/gfx/material.h"
#include "engine/physics/mesh_collider.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

class MeshPool;
class VavuvOpace;

/// The exact shape of the placed modules' collider parts, for the physics: one mesh collider on
/// this object for each part drawn with `colliderMaterial` in each placed module, unmerged, in
/// island space and pushed off the voxel walls as the drawn land is. Its object's layer is the one
/// that casts at the modules ask for.
class IslandMeshColliders : public IslandComponent, public IIslandProcessor, public IIslandDestroy {
 public:
  REFLECT(IslandMeshColliders, IslandComponent);

  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  /// Gives the collision meshes back to the campaign's pool.
  void OnIslandDestroy(Ref<Island> island) override;

  /// Builds the colliders of a layout, a placed module and a vertex a step. Meshes come from
  /// `pool` when there is one; `space` moves the vertices when there is one.
  Routine<GenInfo> Build(const SavedWave& savedWave, const VavuvOpace* space, MeshPool* pool);
  /// Empties every collider, handing its mesh to `pool` when there is one.
  void Release(MeshPool* pool);

  std::vector<Ref<MeshCollider>> colliders;
  Ref<Material> colliderMaterial;
};

}  // namespace skerwind
