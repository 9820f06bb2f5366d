/*
 * Keeps the puffs in two arrays and brings the mesh up to date at the end of a frame in which some
 * were spawned. Spawning only writes the arrays and notes the slot; `LateUpdate` then copies
 * either those slots or everything. `OnAwake` must have built the mesh first.
 */
#include "game/render/effects/dust_particles.h"

#include <vector>

#include "engine/core/asset.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/math/random.h"
#include "game/world/wind/world_wind.h"

namespace skerwind {

DECLARE(DustParticles) {}

// Gives a puff's slot, not a vertex. Spawns 0 to 5 go to slots 128, 0, 1, 129, 2 and 3. A lower
// slot is used again after 192 spawns, an upper one after 384.
int DustParticles::GetVertIndexFromIndex(int i) {
  if (i % 3 == 0) return halfCount + (i / 3) % halfCount;
  return (2 * i / 3) % halfCount;
}

void DustParticles::OnAwake(Ref<IslandGameplayManager>) {
  Singleton::OnCreate();
  if (!mesh) mesh = CreateAsset<Mesh>();
  if (const Ref<MeshFilter> filter = GetComponent<MeshFilter>()) filter->mesh = mesh;
  std::vector<Vec2> corners, randoms;
  std::vector<int> triangles;
  corners.reserve(vertCount);
  randoms.reserve(vertCount);
  triangles.reserve(count * 6);
  constexpr std::array<Vec2, 4> kCorners{Vec2(1, 1), Vec2(1, -1), Vec2(-1, -1), Vec2(-1, 1)};
  for (int q = 0; q < count; ++q) {
    const float r1 = Random::Value();
    const float r2 = Random::Value();
    // The whole-number division gives 0 or 1, so the first random value also tells the halves
    // apart: below 0.5 for slots under 128, from 0.5 up for the rest.
    const Vec2 r((r1 + static_cast<float>(q / halfCount)) * 0.5f, r2);
    for (const Vec2& corner : kCorners) {
      corners.push_back(corner);
      randoms.push_back(r);
    }
    const int v = 4 * q;
    triangles.insert(triangles.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
  }
  verts.fill(Vec3(0));
  mesh->SetVertices(verts);
  mesh->SetUvs(0, corners);
  mesh->SetUvs(1, randoms);
  mesh->SetTriangles(triangles);
  // Puffs can appear anywhere, so the bounds are fixed and wide instead of following the vertices.
  mesh->SetBounds(Bounds(Vec3(0), Vec3(1000)));
  Clear();
}

void DustParticles::Clear() {
  // The dead spawn time is enough to clear a puff, so the old positions stay.
  tangents.fill(Vec4(0, 0, 0, kDead));
  if (mesh) mesh->SetTangents(tangents);
  index = 0;
  dirty = false;
  spawned.clear();
}

void DustParticles::SpawnParticles(Vec3 position, Vec3 direction) {
  const int slot = GetVertIndexFromIndex(index);
  const Ref<WorldWind> wind = WorldWind::Instance();
  const float time = wind ? wind->SqrtWindTime() : 0;
  for (int v = 4 * slot; v < 4 * slot + 4; ++v) {
    tangents[static_cast<size_t>(v)] = Vec4(direction, time);
    verts[static_cast<size_t>(v)] = position;
  }
  // The list stops growing at 32, and a full list may lack slots. Up to 31 spawns are therefore
  // copied singly, and from 32 on the whole mesh is sent.
  if (spawned.size() < kMostSpawnsCopied) spawned.push_back(slot);
  ++index;
  dirty = true;
}

void DustParticles::LateUpdate() {
  if (!dirty || !mesh) return;
  dirty = false;
  // A frame spawns a few puffs among 256: their corners are written where the mesh holds them,
  // rather than the whole mesh copied over, while it holds all of them.
  const Geometry& held = mesh->GetGeometry();
  if (spawned.size() < kMostSpawnsCopied && held.positions.size() == verts.size() &&
      held.tangents.size() == tangents.size()) {
    Geometry& geometry = mesh->Edit();
    for (const int slot : spawned) {
      for (size_t v = 4 * static_cast<size_t>(slot); v < 4 * static_cast<size_t>(slot) + 4; ++v) {
        geometry.positions[v] = verts[v];
        geometry.tangents[v] = tangents[v];
      }
    }
  } else {
    mesh->SetVertices(verts);
    mesh->SetTangents(tangents);
  }
  spawned.clear();
}

void DustParticles::OnWipe(Ref<Island>) { Clear(); }

void DustParticles::OnDestroy() {
  if (mesh) Destroy(mesh);
  mesh = {};
}

}  // namespace skerwind
