#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/nav_pos.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace skerwind {

class MeshPool;
class NavSpotter;

/// Anything a player's squad can walk to.
class IPathTarget {
 public:
  virtual ~IPathTarget() = default;
  virtual NavPos GetTargetNavPos() const = 0;
  /// 0 at the target, 100 from another mesh.
  virtual float GetDistanceFrom(const NavPos& navPos) const = 0;
  /// Walking along `dir` brings `dist` down to 0.
  virtual void SampleDistanceDir(const NavPos& navPos, Vec3& dir, float& dist) const = 0;
  virtual Bounds EndPointBounds() const = 0;
  virtual Vec3 EndPointPosition() const = 0;
  /// What the path-end marker shows there, or none.
  virtual Ref<engine::Mesh> EndPointMesh() const { return {}; }
};

/// A place on an island where one squad can stand: a nav vertex on the island's grid, with the
/// way squads face there, a distance field that leads to it, and links to its neighbours.
class NavSpot : public Component, public IPathTarget {
 public:
  REFLECT(NavSpot, Component);

  /// Something that tints a spot; alpha is its weight.
  class IHighlight {
   public:
    virtual ~IHighlight() = default;
    virtual Color HighlightColor() const = 0;
  };

  /// Spots further apart than this in height are never neighbours.
  static constexpr float kMaxClimb = 0.7f;
  static constexpr float kMaxReach = 1.2f;
  static constexpr float kBoundsSize = 0.9f;

  /// What a spot works out from the walkable mesh alone, which the spots of an island do side by
  /// side before they are made: the distance field that leads to its vertex, its outline's rim
  /// and the points halfway in to it, and the mesh's normal at each of those and at the vertex.
  struct Traced {
    std::unique_ptr<DistanceField> field;
    std::array<NavPos, 16> rim;
    std::array<NavPos, 8> inner;
    std::array<Vec3, 16 + 8 + 1> normals;  ///< The rim's, the inner points', the vertex's.
  };
  /// What a spot at `vert` traces. It reads nothing but the mesh.
  static Traced Trace(const Vert& vert);

  /// `islandWidth` is the island's size in x; `voxelNormal` its voxel space's normal here.
  /// `traced` is what `Trace` gave for `vert`; without a field it is traced here.
  void Setup(const Vert* vert, Ref<NavSpotter> spotter, int index, float islandWidth,
             Vec3 voxelNormal, Traced traced = {});

  bool IsOccupied() const { return static_cast<bool>(occupant); }
  void AddHighlight(IHighlight* highlight);
  bool RemoveHighlight(IHighlight* highlight);
  void ClearHighlights() { highlights.clear(); }
  Color GetHighlightColor() const;

  /// 0 is +z, 2 is +x, 4 is -z, 6 is -x; odd ones the diagonals between.
  static int GetNeighbourIndex(Vec3 diff);
  /// Links two spots that are close, level enough and in sight of each other across the mesh.
  static void MaybeSetupNeighbours(NavSpot& a, NavSpot& b);
  /// Whether `b` is reached from `a` by neighbour links in one direction.
  static bool DiagonalSpotCast(const NavSpot* a, const NavSpot* b);
  bool DiagonalSpotCast(const NavSpot* target) const { return DiagonalSpotCast(this, target); }

  NavPos GetTargetNavPos() const override { return navPos; }
  float GetDistanceFrom(const NavPos& p) const override;
  void SampleDistanceDir(const NavPos& p, Vec3& dir, float& dist) const override;
  Bounds EndPointBounds() const override { return meshBounds; }
  Ref<engine::Mesh> EndPointMesh() const override { return mesh; }
  Vec3 EndPointPosition() const override;

  void OnDestroy() override;

  const Vert* vert = nullptr;
  Ref<NavSpotter> navSpotter;
  NavPos navPos;
  Vec3 lookDir{0, 0, 1};
  int index = 0;
  int pixelIndex = 0;
  std::array<NavSpot*, 8> neighbours{};
  Ref<Component> occupant;
  std::vector<Ref<engine::MeshFilter>> meshFilters;  ///< The template's parts that show `mesh`.
  Ref<engine::Mesh> mesh;  ///< The outline: the move marker and the end of a path.
  Ref<MeshPool> meshPool;  ///< Where `mesh` came from and goes back to, when it was lent.
  Bounds bounds;
  Bounds meshBounds;
  std::unique_ptr<DistanceField> distanceField;
  std::vector<IHighlight*> highlights;

 private:
  static void TraceOutline(const NavPos& at, Traced& traced);
  void MakeOutline(const Traced& traced);
  void BuildOutlineMesh(const Traced& traced);
};

}  // namespace skerwind
