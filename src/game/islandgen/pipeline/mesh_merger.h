#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

class IVoxelLight;

/// Merges the drawn parts of every placed piece into one mesh for each material, with a static
/// copy, a mirrored copy for materials that reflect, an ink-line copy of the land, and for the sea
/// a haze skirt round the island and a sea reduced to its coastal strip.
class MeshMerger : public IslandComponent, public IIslandProcessor, public IIslandFirstEnter {
 public:
  REFLECT(MeshMerger, IslandComponent);

  struct Land {
    struct Obj {
      Ref<MeshRenderer> mr;
      Ref<MeshFilter> mf;
    };
    /// From the renderers under the group that are active.
    explicit Land(const Ref<SceneObject>& group);

    std::vector<Ref<Mesh>> meshes;
    std::vector<Obj> objs;
  };

  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  void OnDestroy() override;

  /// A spare mesh, or a new one.
  static Ref<Mesh> GetMesh();
  /// A copy of `srcMaterial` with `keyword` on and the float `floatword` at 1, one for each pair.
  static Ref<Material> GetMaterial(Ref<Material> srcMaterial, const std::string& keyword,
                                   const std::string& floatword);
  Routine<GenInfo> SoftenMesh(Ref<Mesh> mesh0, Ref<Mesh> mesh1);
  Routine<GenInfo> BakeTangent(Ref<Mesh> mesh);
  /// Drops the sea triangles that lie wholly off the coastal strip; the rest keep their order.
  static std::vector<int> CullToCoast(const std::vector<int>& indices,
                                      const std::vector<Vec2>& uvs);

  std::vector<Ref<SceneObject>> gameObjects;
  std::vector<Ref<Mesh>> meshes;
  std::vector<Ref<MeshRenderer>> meshRenderers;
  std::unique_ptr<Land> land;
  Ref<Transform> container;
  Ref<Material> fogMaterial;
  Ref<Material> waterMaterial;
  Ref<Material> landMaterial;
  /// Where positions, normals and openness come from. Without one, the layout is read.
  std::shared_ptr<IVoxelLight> voxels;

 private:
  Ref<SceneObject> AddDrawn(const Ref<SceneObject>& parent, const std::string& name,
                            Ref<Material> material, Ref<Mesh> mesh);
  Vec3 islandSize{0};
};

}  // namespace skerwind
