/*
 * Draws an island's placed modules as one merged mesh for each material. OnIslandProcess gathers
 * the parts, merges them, softens the result against the voxels and hangs it under an inactive
 * group, with mirror, outline or fog copies where the material calls for them. It yields between
 * steps, so the container is only partly filled until the routine ends. OnIslandFirstEnter relies
 * on the land and voxels it leaves behind. Meshes come from a stack that all mergers share and
 * return to it in OnDestroy.
 */
#include "game/islandgen/pipeline/mesh_merger.h"

#include "engine/core/clone.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "game/foundation/meshes/mesh_extensions.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/island_ground.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/render/island/fog.h"
#include "game/render/island/voxel_light.h"

namespace skerwind {

DECLARE(MeshMerger) { FIELDS(fogMaterial, waterMaterial, landMaterial); }

namespace {

// One derived material for each source and keyword, shared by the islands that use it.
std::map<std::pair<const Material*, std::string>, Ref<Material>>& MaterialDict() {
  static std::map<std::pair<const Material*, std::string>, Ref<Material>> dict;
  return dict;
}

std::vector<Ref<Mesh>>& MeshStack() {
  static std::vector<Ref<Mesh>> stack;
  return stack;
}

}  // namespace

MeshMerger::Land::Land(const Ref<SceneObject>& group) {
  for (const Ref<MeshRenderer>& renderer : group->GetComponentsInChildren<MeshRenderer>()) {
    const Ref<MeshFilter> filter = renderer->GetComponent<MeshFilter>();
    // The Mirror and Outline copies share a mesh, which is listed once here, while each renderer
    // still gets its own entry in objs.
    if (filter && std::ranges::find(meshes, filter->mesh) == meshes.end()) {
      meshes.push_back(filter->mesh);
    }
    objs.push_back({renderer, filter});
  }
}

Ref<Mesh> MeshMerger::GetMesh() {
  std::vector<Ref<Mesh>>& stack = MeshStack();
  while (!stack.empty()) {
    Ref<Mesh> top = stack.back();
    stack.pop_back();
    // An entry whose mesh has since been destroyed reads as null and is dropped.
    if (top) return top;
  }
  return CreateAsset<Mesh>("Merged");
}

Ref<Material> MeshMerger::GetMaterial(Ref<Material> srcMaterial, const std::string& keyword,
                                      const std::string& floatword) {
  // Taken by reference, so filling it also fills the cache. The key leaves floatword out, so a
  // keyword must come with the same floatword each time.
  Ref<Material>& derived = MaterialDict()[{srcMaterial.Get(), keyword}];
  if (!derived) {
    derived = Instantiate(srcMaterial);
    derived->SetName(fmt::format("{} {}", srcMaterial->Name(), keyword));
    derived->SetKeyword(keyword);
    derived->SetFloat(floatword, 1);
  }
  return derived;
}

std::vector<int> MeshMerger::CullToCoast(const std::vector<int>& indices,
                                         const std::vector<Vec2>& uvs) {
  std::vector<int> kept = indices;
  // Runs from the last triangle down, so an erase moves only triangles already checked. Heights of
  // 0, 0.05 and 0.09 drop a triangle; 0, 0 and 0.5 keep it, since one corner at 0.1 or above is
  // enough.
  for (size_t t = kept.size() / 3; t-- > 0;) {
    const auto v = [&](int k) { return uvs.at(kept[t * 3 + k]).y; };
    if (v(0) < 0.1f && v(1) < 0.1f && v(2) < 0.1f) {
      kept.erase(kept.begin() + static_cast<long>(t * 3),
                 kept.begin() + static_cast<long>(t * 3 + 3));
    }
  }
  return kept;
}

Routine<GenInfo> MeshMerger::SoftenMesh(Ref<Mesh> mesh0, Ref<Mesh> mesh1) {
  std::vector<Vec3> positions = mesh0->Vertices();
  std::vector<Vec4> tangents;
  tangents.reserve(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    // The vertex is moved before the openness is sampled, so the value belongs to where it ends
    // up. Both meshes take the same positions, which keeps the copies aligned.
    positions[i] += voxels->GetPosOffset(positions[i]);
    tangents.emplace_back(0, 0, 0, voxels->SampleNormalOpenness(positions[i]).w);
    // Yields at vertices 0, 40, 80 and so on. The work is on copies, so the meshes stay as they
    // were until the loop is done.
    if (i % 40 == 0) co_yield {"SoftenTangents"};
  }
  mesh0->SetTangents(tangents);
  mesh0->SetVertices(positions);
  mesh1->SetVertices(positions);
}

// Replaces the tangents with a normal in x, y, z and the openness in w; SoftenMesh leaves the
// first three at zero. The positions are read by reference across yields, so the mesh must not be
// edited until this ends.
Routine<GenInfo> MeshMerger::BakeTangent(Ref<Mesh> mesh) {
  const std::vector<Vec3>& positions = mesh->Vertices();
  std::vector<Vec4> tangents;
  tangents.reserve(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vec4 s = voxels->SampleNormalOpenness(positions[i]);
    // Normalizing a zero vector would give NaN, so a point without a clear normal keeps zero.
    const Vec3 n = glm::length(Vec3(s)) > 1e-6f ? glm::normalize(Vec3(s)) : Vec3(0);
    tangents.emplace_back(n, s.w);
    if (i % 100 == 0) co_yield {"SoftenTangents"};
  }
  mesh->SetTangents(tangents);
}

Ref<SceneObject> MeshMerger::AddDrawn(const Ref<SceneObject>& parent, const std::string& name,
                                      Ref<Material> material, Ref<Mesh> mesh) {
  const Ref<SceneObject> drawn = SceneObject::Create(name);
  drawn->transform->SetParent(parent->transform, Keep::LocalPose);
  const Ref<MeshRenderer> renderer = drawn->AddComponent<MeshRenderer>();
  drawn->AddComponent<MeshFilter>()->mesh = mesh;
  renderer->SetMaterial(material);
  return drawn;
}

Routine<GenInfo> MeshMerger::OnIslandProcess(Ref<Island> owner, const SavedWave& layout) {
  islandSize = owner->size;
  if (!voxels && owner->vavuvOpace) {
    // The island's own space, which pushes the vertices off its walls as it pushes the colliders.
    voxels = std::make_shared<VavuvOpaceLight>(owner->vavuvOpace);
  } else if (!voxels) {
    auto read = std::make_shared<LayoutVoxels>(layout);
    read->UpdateNormals();
    voxels = read;
  }
  const Ref<Material> navMaterial =
      owner->navManager ? owner->navManager->navMaterial : Ref<Material>();

  // A. Gather, by material in the order first met.
  const Ref<SceneObject> holder = SceneObject::Create("Mesh Merger Container");
  // Keeping the world pose stops this component's own transform from shifting the merged vertices;
  // the groups below line up with the holder.
  holder->transform->SetParent(transform, Keep::WorldPose);
  container = holder->transform;
  std::vector<std::pair<Ref<Material>, std::vector<std::pair<Ref<Mesh>, Mat4>>>> byMaterial;
  for (const SavedWave::SavedModule& placed : layout.dominos) {
    co_yield {"Merging Meshes"};
    const Mat4 matrix = layout.PlacementMatrix(placed);
    for (const Ref<MeshFilter>& filter : placed.orientedModule->module->meshFilters) {
      if (!filter) continue;
      const Ref<MeshRenderer> renderer = filter->GetComponent<MeshRenderer>();
      // Navigation geometry is kept out of the drawn meshes.
      if (!renderer || renderer->GetMaterial() == navMaterial) continue;
      const Ref<Material> material = renderer->GetMaterial();
      auto entry =
          std::ranges::find(byMaterial, material, &decltype(byMaterial)::value_type::first);
      if (entry == byMaterial.end()) entry = byMaterial.insert(byMaterial.end(), {material, {}});
      // Only the placement matrix is applied. The filter's own transform is not read, so its mesh
      // must already be in module space.
      entry->second.emplace_back(filter->mesh, matrix);
    }
  }
  co_yield {"Merging Meshes"};

  for (const auto& [src, entries] : byMaterial) {
    // B. Merge.
    Geometry merged;
    for (const auto& [part, matrix] : entries) {
      if (part) merged.Append(part->GetGeometry(), matrix);
    }
    // Two meshes from the same geometry, because their tangents and triangle order come to differ.
    const Ref<Mesh> mesh = GetMesh(), mirroredMesh = GetMesh();
    mesh->Edit() = merged;
    mirroredMesh->Edit() = merged;
    Routine<GenInfo> soften = SoftenMesh(mesh, mirroredMesh);
    while (soften.Step()) co_yield soften.Current();
    meshes.push_back(mesh);
    meshes.push_back(mirroredMesh);
    Routine<> softNormals = MeshExtensions::SoftNormalsInTangetsEnumerator(mirroredMesh);
    while (softNormals.Step()) co_yield {"Merging Meshes"};
    std::vector<int> indices = mirroredMesh->Triangles();
    // Swapping two corners, 0, 1, 2 into 1, 0, 2, reverses the winding and so the side that faces
    // the camera, as a mirrored view needs.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
    mirroredMesh->SetTriangles(indices);
    co_yield {"Merging Meshes"};

    // C. The group and its copies.
    const Ref<SceneObject> group = SceneObject::Create(src ? src->Name() : "Group");
    group->transform->SetParent(container, Keep::LocalPose);
    gameObjects.push_back(group);
    co_yield {"Merging Meshes"};
    const Ref<SceneObject> staticCopy =
        AddDrawn(group, "Static", GetMaterial(src, "_STATIC_ON", "_Static"), mesh);
    staticCopy->layer = Layers::Index("Modules");
    meshRenderers.push_back(staticCopy->GetComponent<MeshRenderer>());
    // The group is still inactive when the routine ends; gameObjects keeps hold of it.
    group->SetActive(false);
    co_yield {"Merging Meshes"};
    if (src->HasProperty("_Mirror")) {
      AddDrawn(group, "Mirror", GetMaterial(src, "_MIRROR_ON", "_Mirror"), mirroredMesh)->layer =
          Layers::Index("Mirror");
    }
    co_yield {"Merging Meshes"};
    if (src == landMaterial) {
      AddDrawn(group, "Outline", GetMaterial(src, "_OUTLINE_ON", "_Outline"), mirroredMesh);
      co_yield {"Merging Meshes"};
      // Land looks up the group's children when it is made, so the copies have to be added first.
      land = std::make_unique<Land>(group);
      co_yield {"Merging Meshes"};
    } else if (src == waterMaterial) {
      // D. The haze skirt keeps the whole sea; the sea keeps only its coast.
      const Ref<Mesh> fogMesh = GetMesh();
      meshes.push_back(fogMesh);
      std::vector<Vec3> positions = mesh->Vertices();
      // Copied before the sea is culled, or the fog would lose the open water too. Being copies,
      // they also keep the skirt out of the sea mesh.
      std::vector<int> all = mesh->Triangles();
      FogMesh::AppendSkirt(positions, all, islandSize);
      fogMesh->Clear();
      fogMesh->SetVertices(positions);
      fogMesh->SetTriangles(all);
      const Ref<SceneObject> fog = SceneObject::Create("Fog");
      fog->transform->SetParent(container, Keep::LocalPose);
      fog->transform->SetLocalPosition(Vec3(0));
      fog->layer = Layers::Index("Background");
      fog->AddComponent<MeshFilter>()->mesh = fogMesh;
      const Ref<MeshRenderer> fogRenderer = fog->AddComponent<MeshRenderer>();
      fogRenderer->SetMaterial(fogMaterial);
      meshRenderers.push_back(fogRenderer);
      const std::vector<int>& water = mesh->Triangles();
      const std::vector<Vec2>& uvs = mesh->Uvs(0);
      for (size_t t = 0; t < water.size() / 3; ++t) co_yield {"Merging Meshes"};
      // Without texture coordinates there is no coast to tell and the lookup would throw, so the
      // sea stays whole.
      if (!uvs.empty()) mesh->SetTriangles(CullToCoast(water, uvs));
      co_yield {"Merging Meshes"};
    } else {
      co_yield {"Merging Meshes"};
    }
  }
}

Routine<GenInfo> MeshMerger::OnIslandFirstEnter(Ref<Island>) {
  if (!land || land->meshes.empty() || !voxels) co_return;
  Routine<GenInfo> bake = BakeTangent(land->meshes.front());
  while (bake.Step()) co_yield bake.Current();
}

void MeshMerger::OnDestroy() {
  for (const Ref<Mesh>& mesh : meshes) {
    if (!mesh) continue;
    mesh->Clear();
    // Cleared first, so the next merger to take it starts from an empty mesh. Emptying the list
    // below keeps a second call from stacking a mesh twice, which would hand it to two owners.
    MeshStack().push_back(mesh);
  }
  meshes.clear();
  meshRenderers.clear();
}

}  // namespace skerwind
