#pragma once

#include <memory>
#include <vector>

#include "game/gameflow/island/island_hooks.h"

namespace engine {
class Mesh;
class MeshCollider;
class PixelTexture;
}  // namespace engine

namespace skerwind {

class Fake3dTex;
class IVoxelLight;
class TexturePool;

/// A tree of rays from a corner outwards: every node hangs under the node one step nearer the
/// root, so a blocked node shades all the rays behind it.
class Marcher {
 public:
  struct Node {
    explicit Node(Vec3 pos);
    void PropagateAlpha();

    float alpha = 0;  ///< Its share of the whole.
    Vec4 color{0};    ///< The light its subtree carries.
    bool hasColor = false;
    Vec3 pos;  ///< Whole numbers, from the sampled corner.
    Vec3 normal;
    std::vector<Node*> nodes;
  };

  /// Every offset strictly within `radius` of the root.
  explicit Marcher(int radius);
  /// Every offset of the box, edges included.
  explicit Marcher(Vec3Int extents);
  Marcher(const Marcher&) = delete;
  Marcher& operator=(const Marcher&) = delete;

  /// Drops the node and all below it from `nodes`; the parents keep their lists.
  void RemoveBranch(Node* node);

  std::vector<std::unique_ptr<Node>> nodes;
  Node* center = nullptr;

 private:
  void Setup();
};

/// Bakes, on an island's first entry, how much light reaches each corner of its voxels from the
/// sun's three quarters and from the sky, and each voxel's normal and openness; every entry
/// publishes both for the island's shaders, with the corners' light on the sea's surface
/// (`_SeaLightTex`, `_SeaLightSize`), which the sea and the haze read in one look.
class AoBaker : public IslandComponent,
                public IIslandEnter,
                public IIslandFirstEnter,
                public IIslandDestroyEntered {
 public:
  REFLECT(AoBaker, IslandComponent);

  AoBaker();
  ~AoBaker() override;

  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  void OnIslandDestroyEntered(Ref<Island> island) override;

  void ApplyShaderVariables() const;
  Routine<GenInfo> BakeBoth(Ref<Island> island);
  Routine<GenInfo> BakeAo(Ref<Island> island);
  Routine<GenInfo> BakeNormal();
  /// Fills `textureOpenness` from the normals' texels.
  void BakeOpenness();
  void InstaBake();
  /// The corners' light where the sea's shaders read it, over the water's surface, in
  /// `kSeaLightTexels` texels a cell along x and z (`textureSea`), and in `kHazeLightTexels` for
  /// the haze (`textureHaze`): the two layers round it blended and the light of +x, above and -x
  /// made linear, as the shaders would for each point, and the sky's share as it stands. Outside
  /// the grid the nearest cells hold, as they do for every read of it.
  void BakeSeaLight();

  /// Texels a cell of the sea's light. Between texels the device blends the linear light, where
  /// the plain way blends the cells and makes the blend linear; four to a cell keeps the two
  /// within a small part of a step of 255.
  static constexpr int kSeaLightTexels = 4;
  /// Texels a cell of the same light for the haze, which reads the nearest: sixteen keep it as
  /// close to the plain way as four blended, and a nearest read spares the software driver a
  /// fifth of the haze. The coastal sea, whose foam shows the light's steps under the cliffs more
  /// brightly, keeps the blend. A multiple of `kSeaLightTexels`, so that those texels are among
  /// these.
  static constexpr int kHazeLightTexels = 16;

  /// The light a ray in that direction brings: +x, above, -x, and the sky.
  static Vec4 GetColor(Vec3 normal);
  static void PropagateColor(Marcher::Node& node, float share);
  /// The light of the tree's rays from the corner at `offset`.
  Vec4 GetAo(const Marcher::Node& node, Vec3 offset) const;
  static Vec2 DirToLatLong(Vec3 dir);

  /// Where the voxels come from. Without one, the island's voxel space is read, or else its layout.
  std::shared_ptr<IVoxelLight> voxels;
  Ref<TexturePool> texturePool;  ///< Else the island's campaign's.
  std::unique_ptr<Fake3dTex> textureAO;
  std::unique_ptr<Fake3dTex> textureNormal;
  /// The openness of the normals' grid again, point-sampled, with four cells in each texel: the
  /// cell's own in red, then those at +x, at +y and at +x +y, held inside the grid. Two reads give
  /// the eight cells round a point (`Openness`), where a blended read of the normals takes eight.
  std::unique_ptr<Fake3dTex> textureOpenness;
  Ref<PixelTexture> textureSea;
  Ref<PixelTexture> textureHaze;
  /// The linear light of the sea's texels is kept divided by this, so that the brightest fits.
  float seaLightScale = 1;

 private:
  /// Finds the voxels and the pool; false when the island offers neither.
  bool FindSources(const Ref<Island>& island);
  /// `GetAo` below `node`, with the voxels' size asked once for the whole tree.
  Vec4 GetAo(const Marcher::Node& node, Vec3 offset, Vec3Int size) const;
};

/// Writes into a mesh's vertex colours how open each vertex is, by casting rays from its
/// triangles' middles against its own collider. A tool for the kit; the game never runs it.
namespace ModuleAo {

inline constexpr int kSamplesPerTriangle = 16;
/// A vertex that no triangle uses keeps white.
void BakeAo(Ref<Mesh> mesh, Ref<MeshCollider> collider);

}  // namespace ModuleAo

}  // namespace skerwind
