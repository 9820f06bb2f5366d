#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/gen_info.h"

namespace engine {
class MeshRenderer;
class Texture;
struct Image;
}  // namespace engine

namespace skerwind {

class MeshPool;
class NavigationManager;
class SavedWave;
class VavuvOpace;

/// Builds one merged mesh of an island, from the terrain parts of every placed piece that are
/// drawn with `srcMaterial`, and draws it with a material derived from that one on its own object.
class MeshMerger2 : public IslandComponent,
                    public IIslandProcessor,
                    public IIslandFirstEnter,
                    public IIslandDestroy {
 public:
  REFLECT(MeshMerger2, IslandComponent);

  enum class ProcessOn { OnIslandFirstEnter, OnIslandProcess };
  enum class CullTriangles {
    All,
    Grass,    ///< Keeps what the main texture marks green.
    Cliffs,   ///< Keeps the rest.
    Water,    ///< Keeps the coastal strip: v above 0.1.
    OpenSea,  ///< Keeps what the coastal strip leaves out: v at most 0.1 at every corner.
    Mirror,   ///< Keeps what the calm sea's reflection can show (`kMirrorReach`).
  };
  /// How far above the water a point of the land still shows in the calm sea's reflection: the
  /// mirrored land fades out there and drops what lies below the water (`mirror.glsl`).
  static constexpr float kMirrorReach = 1.6f;
  enum class TangentMode { None, VavuvoNormals, SoftNormals };

  /// Merge while the island is built or on its first entry, as `processOn` says.
  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  /// Gives the mesh back to the campaign's pool.
  void OnIslandDestroy(Ref<Island> island) override;

  /// Merges anew each time it is run. The mesh comes from `pool` when there is one; `space` pushes
  /// the vertices off its walls and gives the voxel normals; grass over what `navigation` found
  /// unreachable is culled.
  Routine<GenInfo> Process(const SavedWave& layout, MeshPool* pool = nullptr,
                           const VavuvOpace* space = nullptr,
                           const NavigationManager* navigation = nullptr);
  /// Names its object after the material and keywords.
  void SetupName();

  Ref<Material> srcMaterial;
  Ref<Material> overrideMaterial;
  std::vector<std::string> keywords;
  ProcessOn processOn = ProcessOn::OnIslandProcess;
  CullTriangles cullTriangles = CullTriangles::All;
  TangentMode tangentMode = TangentMode::None;
  bool invertTriangles = false;
  bool invertBounds = false;
  Ref<Mesh> mesh;
  int stencil = 0;
  /// Draws the mesh's depth once more among the background, before the haze, from a child with
  /// `_DEPTH_ON`: the haze is then shaded only where the mesh leaves it to be seen.
  bool depthFirst = false;
  /// Draws the triangles that are turf at every point and those that are rock at every point
  /// apart from those that may be either, each with a material that shades only its own kind: the
  /// mesh's triangles are ordered so, each kind in its order, and children draw the first two.
  bool splitByKind = false;

  /// What the land's shader makes of a triangle's points: turf at every one, rock (stone or sand)
  /// at every one, or either. A point is turf where the mask has green above 0.1 and red below
  /// 0.9, or where the kit paints it green. Turf that lies flat and that no door treads is never
  /// worn; rock that is sheer, and far from the sand's colour, holds no moss and no sand.
  enum class LandKind : uint8_t { Turf, Rock, Either, FlatTurf, SheerRock };
  /// A triangle's corners as the shader reads them, in the object's space, which stands upright.
  /// Without positions and normals a triangle is never told flat or sheer.
  struct Corners {
    std::array<Vec2, 3> uvs;
    std::array<Color32, 3> colors;
    std::array<Vec3, 3> positions{};
    std::array<Vec3, 3> normals{};
  };
  static LandKind KindOf(const Texture& mask, const Image& pixels, const Corners& corners);

  /// The unit sum of what the triangles gave at every vertex that lies within 1e-5 of a vertex:
  /// normals that round the seams between pieces. Both lists must outlive it.
  class SeamNormals {
   public:
    SeamNormals(std::span<const Vec3> positions, std::span<const Vec3> atCorner);
    /// Finds the cells of the vertices from `begin` to `end`, which touches no other: ranges of
    /// them may be found side by side. Every vertex must be found before any is added.
    void Locate(size_t begin, size_t end);
    /// Each vertex must be added before any is asked for, in their order.
    void Add(size_t vertex);
    Vec4 At(size_t vertex) const;

   private:
    static constexpr float kCell = 1.0f / 1024;
    static Vec3Int CellOf(Vec3 p);
    size_t SlotOf(Vec3Int cell) const;

    std::span<const Vec3> positions;
    std::span<const Vec3> atCorner;
    /// A cell as found, in plain numbers: the list is not cleared before it is found.
    using Cell = std::array<int, 3>;
    Vec3Int CellAt(size_t vertex) const {
      const Cell& cell = cells[vertex];
      return {cell[0], cell[1], cell[2]};
    }

    std::unique_ptr<Cell[]> cells;  ///< Each vertex's.
    size_t slots = 16;
    std::unique_ptr<int[]> table;  ///< Vertex indices in open addressing by cell; -1 is free.
  };
  /// Those of every vertex at once.
  static std::vector<Vec4> SoftNormalsOf(std::span<const Vec3> positions,
                                         std::span<const Vec3> atCorner);
  /// Whether the grass mask's pixels mark a triangle of texture coordinates grass.
  static bool IsGrass(const Image& mask, const std::array<Vec2, 3>& uvs);

 private:
  void DrawDepthFirst(const Ref<Material>& drawn);
  void SplitByKind(const Ref<Material>& drawn, const Ref<MeshRenderer>& renderer);

  Ref<MeshRenderer> depthCopy;
  Ref<MeshRenderer> turfPart;
  Ref<MeshRenderer> flatTurfPart;
  Ref<MeshRenderer> rockPart;
  Ref<MeshRenderer> sheerRockPart;
};

/// The island's grass and cliff meshes, which its map picture draws.
class IslandMeshes : public IslandComponent {
 public:
  REFLECT(IslandMeshes, IslandComponent);

  Ref<MeshMerger2> grassMesh;
  Ref<MeshMerger2> cliffMesh;
};

}  // namespace skerwind
