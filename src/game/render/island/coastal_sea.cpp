/*
 * Splits a merged sea mesh into two draws over one shared index list. On entry the triangles are
 * sorted so that those well inside the picture come first; the renderer beside the merger is
 * narrowed to that run and given a variant of its material, while a new child renderer takes the
 * rest with the old one. The child, kept in nearEdge, also marks the split as done, so later
 * entries pass straight through.
 */
#include "game/render/island/coastal_sea.h"

#include <unordered_map>

#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "game/foundation/meshes/fake_3d_tex.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/pipeline/mesh_merger2.h"
#include "game/render/island/ao_baker.h"

namespace skerwind {
namespace {

/// The materials of the parts within the picture, by the material that the whole was drawn with.
const Ref<Material>& InsideMaterial(const Ref<Material>& whole) {
  // Keyed by the source material, so seas drawn with one material share one copy. The keyword goes
  // on the copy because the part near the edge still draws with the source.
  static std::unordered_map<const Material*, Ref<Material>> materials;
  Ref<Material>& inside = materials[whole.Get()];
  if (!inside) {
    inside = Instantiate(whole);
    inside->SetKeyword("_INSIDE_PICTURE");
  }
  return inside;
}

}  // namespace

DECLARE(CoastalSea) {}

int CoastalSea::InsideFirst(std::vector<int>& indices, std::span<const Vec3> positions,
                            const Mat4& toWorld, float half) {
  const auto within = [&](int vertex) {
    const Vec4 world = toWorld * Vec4(positions[static_cast<size_t>(vertex)], 1);
    return std::abs(world.x) <= half && std::abs(world.z) <= half;
  };
  std::vector<int> inside, outside;
  inside.reserve(indices.size());
  // One corner outside sends the whole triangle to the second part: with half at 10, corners at x
  // 9, 9 and 10.5 make it an outside one. A corner exactly at half counts as inside.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const bool in = within(indices[i]) && within(indices[i + 1]) && within(indices[i + 2]);
    std::vector<int>& part = in ? inside : outside;
    part.insert(part.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  const int count = static_cast<int>(inside.size());
  inside.insert(inside.end(), outside.begin(), outside.end());
  indices = std::move(inside);
  return count;
}

Routine<GenInfo> CoastalSea::OnIslandEnter(Ref<Island> owner) {
  const Ref<MeshMerger2> merger = GetComponent<MeshMerger2>();
  const Ref<MeshRenderer> whole = GetComponent<MeshRenderer>();
  Ref<AoBaker> baker = owner->aoBaker;
  if (!baker) baker = owner->sceneObject->GetComponentInChildren<AoBaker>();
  // Once an island: the parts stand from then on.
  if (!nearEdge && merger && merger->mesh && whole && whole->GetMaterial() && baker &&
      baker->textureAO && whole->indexCount < 0 && whole->firstIndex == 0) {
    // The sea reads the picture at its x and z over the corners' count along x, from the middle.
    const float half = static_cast<float>(baker->textureAO->Size().x) * 0.5f - kTapReach;
    // For a picture 64 texels wide, half is 32 - 1.35 = 30.65. The sort works on a copy, so the
    // mesh stays as it was when no triangle lies inside.
    std::vector<int> indices = merger->mesh->Triangles();
    const int inside =
        InsideFirst(indices, merger->mesh->Vertices(), transform->LocalToWorld(), half);
    const int total = static_cast<int>(indices.size());
    if (inside > 0) {
      merger->mesh->Edit().indices = std::move(indices);
      // Held before the swap below, since the child draws with the source material.
      const Ref<Material> material = whole->GetMaterial();
      whole->SetMaterial(InsideMaterial(material));
      whole->indexCount = inside;
      const Ref<SceneObject> child = SceneObject::Create("Near The Edge");
      child->transform->SetParent(transform, Keep::LocalPose);
      child->layer = sceneObject->layer;
      child->AddComponent<MeshFilter>()->mesh = merger->mesh;
      nearEdge = child->AddComponent<MeshRenderer>();
      nearEdge->SetMaterial(material);
      nearEdge->firstIndex = inside;
      nearEdge->indexCount = total - inside;
    }
  }
  co_yield {"CoastalSea"};
}

}  // namespace skerwind
