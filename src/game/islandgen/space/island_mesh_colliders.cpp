/*
 * Turns the mesh parts drawn with the collider material into mesh colliders on this object. Build
 * first gathers the matching parts of the layout over many steps, then in one unbroken stretch
 * places their points on several threads, makes the meshes and colliders one by one, and prepares
 * the colliders' triangles on several threads again. What the threads need is fetched beforehand,
 * so that they share nothing they write to. The colliders stay listed until Release, which
 * detaches their meshes and returns them to a pool.
 */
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
  // Build keeps the layout by reference and the other two as raw pointers, so all three have to
  // outlast its last step.
  Routine<GenInfo> building = Build(savedWave, space.Get(), pool.Get());
  while (building.Step()) co_yield building.Current();
}

Routine<GenInfo> IslandMeshColliders::Build(const SavedWave& savedWave, const VavuvOpace* space,
                                            MeshPool* pool) {
  // The parts that become colliders, in the layout's order. Each part's points are placed and
  // moved off the voxel walls on its own, so the parts are placed side by side once all are known.
  struct Part {
    Ref<Mesh> source;
    Mat4 matrix;
    bool flipped;
    // Views into the source mesh, which own nothing: the mesh must stay unchanged until the points
    // and indices have been copied out.
    std::span<const Vec3> sourcePositions{};
    std::span<const int> sourceIndices{};
    std::vector<Vec3> positions{};
    std::vector<int> indices{};
  };
  std::vector<Part> parts;
  for (const SavedWave::SavedModule& placed : savedWave.dominos) {
    co_yield {"Merging Meshes"};
    const Module* module = placed.orientedModule->module.Get();
    if (module == nullptr) continue;
    for (const Ref<MeshFilter>& filter : module->meshFilters) {
      if (!filter || !filter->mesh) continue;
      const Ref<MeshRenderer> renderer = filter->GetComponent<MeshRenderer>();
      // Without a collider material no part passes this test, and the layout gets no colliders.
      if (!renderer || !colliderMaterial || renderer->GetMaterial() != colliderMaterial) continue;
      parts.push_back({filter->mesh, savedWave.PlacementMatrix(placed),
                       placed.orientedModule->settings.GetFlipped()});
    }
  }
  // The sources as they are now, with no yield before the parts are placed.
  std::erase_if(parts, [](const Part& part) { return !part.source; });
  for (Part& part : parts) {
    part.sourcePositions = part.source->Vertices();
    part.sourceIndices = part.source->Triangles();
  }
  // A range writes to its own parts and merely reads the voxel space, so ranges can run at the
  // same time without a lock.
  SideBySide(parts.size(), 4, [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      Part& part = parts[k];
      part.indices.assign(part.sourceIndices.begin(), part.sourceIndices.end());
      part.positions.reserve(part.sourcePositions.size());
      for (const Vec3& p : part.sourcePositions) {
        Vec3 q = MultiplyPoint(part.matrix, p);
        // The push is looked up at the point's island position, so it has to come after the
        // placement matrix.
        if (space) q += space->GetPosOffset(q);
        part.positions.push_back(q);
      }
      // Swapping two corners reverses a triangle's winding: 4, 5, 6 becomes 5, 4, 6. Testing i + 2
      // also copes with an empty list and leaves an incomplete last triangle alone.
      if (part.flipped) {
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
          std::swap(part.indices[i], part.indices[i + 1]);
        }
      }
    }
  });
  // Pool and component calls are made one at a time, outside the threaded loops, and keep the
  // layout's order.
  for (const Part& part : parts) {
    Ref<Mesh> mesh = pool ? pool->GetMesh() : CreateAsset<Mesh>();
    mesh->Clear();
    mesh->SetVertices(part.positions);
    mesh->SetTriangles(part.indices);
    mesh->RecalculateBounds();
    const Ref<MeshCollider> collider = sceneObject->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    colliders.push_back(collider);
  }
  // Each collider's tree of triangles, which the walkable mesh's first cast would make one after
  // another, is made here side by side: each reads its own mesh alone.
  std::vector<std::pair<const MeshCollider*, Vec3>> scaled;
  // Scales are read here so that the threads need not go through the transforms.
  for (const Ref<MeshCollider>& collider : colliders) {
    scaled.emplace_back(collider.Get(), collider->transform->WorldScale());
  }
  SideBySide(scaled.size(), 2, [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) scaled[k].first->PrepareTriangles(scaled[k].second);
  });
  co_yield {"Merging Meshes", GenInfo::Mode::forceInterrupt};
}

void IslandMeshColliders::OnIslandDestroy(Ref<Island> owner) {
  // Without an owner there is no pool, and Release then just detaches the meshes.
  const Ref<MeshPool> pool = owner ? owner->meshPool() : Ref<MeshPool>();
  Release(pool.Get());
}

void IslandMeshColliders::Release(MeshPool* pool) {
  for (Ref<MeshCollider>& collider : colliders) {
    if (!collider) continue;
    // The mesh is fetched before the collider lets go of it, or there would be nothing left to
    // return.
    Ref<Mesh> mesh = collider->SharedMesh();
    if (pool && mesh) pool->ReturnMesh(mesh);
    collider->SetSharedMesh({});
    collider = {};
  }
  colliders.clear();
}

}  // namespace skerwind
