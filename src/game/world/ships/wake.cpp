#include "game/world/ships/wake.h"

#include "engine/core/lifetime.h"
#include "engine/core/time.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/gameflow/island/island.h"

namespace skerwind {
namespace {

Ref<Island> IslandAbove(const Component& component) {
  return component.GetComponentInParent<Island>(Inactive::Include);
}

Vec2 Ground(Vec3 v) { return {v.x, v.z}; }

}  // namespace

DECLARE(Wake) { FIELDS(radius, minDist, maxAge); }

Wake::Wake() = default;

void Wake::OnStart() {
  lastDrop = transform->Position();
  lastDropTime = Time::Now();
  const Ref<Island> island = IslandAbove(*this);
  const Ref<MeshPool> pool = island ? island->meshPool() : Ref<MeshPool>();
  mesh = pool ? pool->GetMesh() : CreateAsset<Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetUvs(0, uvs);
  mesh->SetUvs(1, uv2s);
  mesh->SetUvs(2, uv3s);
  mesh->SetUvs(3, uv4s);
  // The shader places every vertex, so the mesh's own box says nothing.
  mesh->SetBounds(Bounds(Vec3(0), Vec3(1e4f)));
  if (const Ref<MeshFilter> filter = GetComponent<MeshFilter>()) filter->mesh = mesh;
}

void Wake::LateUpdate() {
  if (!mesh) return;
  const Vec3 position = transform->Position();
  if (SqrDistance(lastDrop, position) > minDist * minDist) {
    lastDrop = position;
    lastDropTime = Time::Now();
    Drop();
  } else if (Time::Now() - lastDropTime > maxAge) {
    sceneObject->SetActive(false);
  }
  RefreshNewest();
}

void Wake::Drop() {
  index = (index + 1) % maxCount;
  const int k = index;
  const auto entry = [this](int at) -> int& {
    return triangles.at((at % kIndexCount + kIndexCount) % kIndexCount);
  };
  // The block of the previous slot becomes the quad from that drop to this one.
  entry(6 * k - 5) = 2 * k + 1;
  entry(6 * k - 2) = 2 * k + 1;
  entry(6 * k - 1) = 2 * k;
  // This slot's own block stays flat until the next drop completes it, or it would draw a stray
  // sliver from the boat back to the oldest point of the wake.
  entry(6 * k) = 2 * k + 1;
  entry(6 * k + 1) = 2 * k;
  entry(6 * k + 2) = 2 * k;
  entry(6 * k + 3) = 2 * k;
  entry(6 * k + 4) = 2 * k;
  entry(6 * k + 5) = 2 * k;
  uv2s.at(2 * k) = Vec2(radius, 0);
  uv2s.at(2 * k + 1) = Vec2(radius, 0);
  mesh->SetTriangles(triangles);
  mesh->SetUvs(1, uv2s);
}

void Wake::RefreshNewest() {
  const int v0 = 2 * index, v1 = 2 * index + 1;
  const Vec2 at = Ground(transform->Position());
  const Vec2 right = Ground(transform->Right());
  const float t = Time::Now();
  uv3s.at(v0) = uv3s.at(v1) = at;
  uv4s.at(v0) = right;
  uv4s.at(v1) = -right;
  uvs.at(v0) = Vec2(1, t);
  uvs.at(v1) = Vec2(-1, t);
  mesh->SetNormals(normals);
  mesh->SetUvs(0, uvs);
  mesh->SetUvs(2, uv3s);
  mesh->SetUvs(3, uv4s);
}

void Wake::OnDestroy() {
  if (!mesh) return;
  const Ref<Island> island = IslandAbove(*this);
  if (const Ref<MeshPool> pool = island ? island->meshPool() : Ref<MeshPool>()) {
    pool->ReturnMesh(mesh);
  } else {
    Destroy(mesh);
    mesh = {};
  }
}

}  // namespace skerwind
