/*
 * Sizes an island's ring of haze, hands its two radii to the shaders, and widens the sea mesh
 * under it. The radii are worked out when the island awakes and published when it is entered. The
 * outer one has no field of its own: it is read from and written to the capsule, which is added on
 * the first write if there is none.
 */
#include "game/render/island/fog.h"

#include "engine/core/scene_object.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/shader_globals.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/pipeline/mesh_merger2.h"

namespace skerwind {

DECLARE(Fog) {
  FIELDS(capsuleCollider, fogParticles, _minRad, minRadMultiplier, maxRadMultiplier, minRadAdd,
         maxRadAdd);
}
DECLARE(FogMesh) {}

float Fog::maxRad() const { return capsuleCollider ? capsuleCollider->Radius() : 0.0f; }

void Fog::SetMaxRad(float value) {
  if (!capsuleCollider) capsuleCollider = sceneObject->AddComponent<CapsuleCollider>();
  capsuleCollider->SetRadius(value);
}

void Fog::UpdateSize(Vec3 size) {
  // Half the diagonal of the ground. For 6 by 8 units it is 5, which with the default factors
  // gives an outer radius of 5 * 1.2 + 2 = 8 and an inner one of 5 * 0.5 + 1 = 3.5.
  const float r = glm::length(Vec2(size.x, size.z)) / 2;
  SetMaxRad(r * maxRadMultiplier + maxRadAdd);
  _minRad = r * minRadMultiplier + minRadAdd;
  if (fogParticles) fogParticles->transform->SetLocalScale(Vec3(_minRad, _minRad, 1));
}

void Fog::OnIslandAwake(Ref<Island> owner) { UpdateSize(owner->size); }

Routine<GenInfo> Fog::OnIslandEnter(Ref<Island>) {
  ShaderGlobals().SetFloat("_FogMinRad", minRad());
  ShaderGlobals().SetFloat("_FogMaxRad", maxRad());
  co_yield {"Fog"};
}

void FogMesh::AppendSkirt(std::vector<Vec3>& positions, std::vector<int>& indices, Vec3 size) {
  if (positions.empty()) return;
  const int s = static_cast<int>(positions.size());
  const float y0 = positions.front().y;
  Vec3 inner(size.x * 0.5f - kInset, y0, size.z * 0.5f - kInset);
  Vec3 outer(0, y0, size.x * kReach);
  const auto quarterTurn = [](Vec3 v) { return Vec3(v.z, v.y, -v.x); };
  for (int i = 0; i < 8; i += 2) {
    positions.push_back(inner);
    positions.push_back(outer);
    // Inner and outer points alternate, so the next inner one is at i + 2, and the remainder joins
    // the last quad to the first. With s = 100 and i = 6 the triangles are 106, 107, 101 and 106,
    // 101, 100.
    indices.insert(indices.end(),
                   {s + i, s + i + 1, s + (i + 3) % 8, s + i, s + (i + 3) % 8, s + (i + 2) % 8});
    inner = quarterTurn(inner);
    outer = quarterTurn(outer);
  }
}

Routine<GenInfo> FogMesh::OnIslandFirstEnter(Ref<Island> owner) {
  const Ref<MeshMerger2> merger = GetComponentInParent<MeshMerger2>(Inactive::Include);
  if (merger && merger->mesh) {
    std::vector<Vec3> positions = merger->mesh->Vertices();
    std::vector<int> indices = merger->mesh->Triangles();
    // Both lists were copied out before this, and the skirt's indices count on from the old
    // positions, so the two must go back together.
    merger->mesh->Clear();
    AppendSkirt(positions, indices, owner->size);
    merger->mesh->SetVertices(positions);
    merger->mesh->SetTriangles(indices);
  }
  co_yield {"FogMesh"};
}

}  // namespace skerwind
