#include "game/islandgen/space/island_mesh_colliders.h"

#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/foundation/threads/side_by_side.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/oriented_module.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/vavuv_opace.h"

namespace skerwind {

DECLARE(IslandMeshColliders) { FIELDS(colliderMaterial); }

Routine<GenInfo> IslandMeshColliders::OnIslandProcess(Ref<Island> owner,
                                                      const SavedWave& savedWave) {
  const Ref<VavuvOpace> space = owner->vavuvOpace;
  const Ref<MeshPool> pool = owner->meshPool();
  Routine<GenInfo> building = Build(savedWave, space.Get(), pool.Get());
  while (building.Step()) co_yield building.Current();
}

Routine<GenInfo> IslandMeshColliders::Build(const SavedWave& savedWave, const VavuvOpace* space,
                                            MeshPool* pool) {
  std::vector<int> indices;
  std::vector<Vec3> positions;
  indices.reserve(256);
  positions.reserve(128);
  for (const SavedWave::SavedModule& placed : savedWave.dominos) {
    co_yield {"Merging Meshes"};
    const Module* module = placed.orientedModule->module.Get();
    if (module == nullptr) continue;
    for (const Ref<MeshFilter>& filter : module->meshFilters) {
      if (!filter || !filter->mesh) continue;
      const Ref<MeshRenderer> renderer = filter->GetComponent<MeshRenderer>();
      if (!renderer || !colliderMaterial || renderer->GetMaterial() != colliderMaterial) continue;
      indices.assign(filter->mesh->Triangles().begin(), filter->mesh->Triangles().end());
      positions.assign(filter->mesh->Vertices().begin(), filter->mesh->Vertices().end());
      const Mat4 matrix = savedWave.PlacementMatrix(placed);
      for (Vec3& p : positions) {
        Vec3 q = MultiplyPoint(matrix, p);
        if (space) q += space->GetPosOffset(q);
        p = q;
      }
      if (placed.orientedModule->settings.GetFlipped()) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
      }
      Ref<Mesh> mesh = pool ? pool->GetMesh() : CreateAsset<Mesh>();
      mesh->Clear();
      mesh->SetVertices(positions);
      mesh->SetTriangles(indices);
      mesh->RecalculateBounds();
      positions.clear();
      indices.clear();
      const Ref<MeshCollider> collider = sceneObject->AddComponent<MeshCollider>();
      collider->SetSharedMesh(mesh);
      colliders.push_back(collider);
    }
  }
  // Each collider's tree of triangles, which the walkable mesh's first cast would make one after
  // another, is made here side by side: each reads its own mesh alone.
  std::vector<std::pair<const MeshCollider*, Vec3>> scaled;
  for (const Ref<MeshCollider>& collider : colliders) {
    scaled.emplace_back(collider.Get(), collider->transform->WorldScale());
  }
  SideBySide(scaled.size(), 2, [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) scaled[k].first->PrepareTriangles(scaled[k].second);
  });
  co_yield {"Merging Meshes", GenInfo::Mode::forceInterrupt};
}

void IslandMeshColliders::OnIslandDestroy(Ref<Island> owner) {
  const Ref<MeshPool> pool = owner ? owner->meshPool() : Ref<MeshPool>();
  Release(pool.Get());
}

void IslandMeshColliders::Release(MeshPool* pool) {
  for (Ref<MeshCollider>& collider : colliders) {
    if (!collider) continue;
    Ref<Mesh> mesh = collider->SharedMesh();
    if (pool && mesh) pool->ReturnMesh(mesh);
    collider->SetSharedMesh({});
    collider = {};
  }
  colliders.clear();
}

}  // namespace skerwind
