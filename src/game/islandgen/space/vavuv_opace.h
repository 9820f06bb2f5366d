#pragma once

#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/matrix.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

/// The island as two regular grids that are cheap to sample: its module cells, each with a normal
/// pointing from the solid towards the open and an openness, and the cells' corners, each covered
/// from 0 (air) to 1 (solid). Built from the solved layout before everything that samples it, and
/// afterwards asked about world positions: the blended normal and coverage, an offset that pushes a
/// point out of the solid, the nearest floor. Houses and trees add their own volume as they stand.
class VavuvOpace : public IslandComponent, public IIslandProcessor {
 public:
  REFLECT(VavuvOpace, IslandComponent);

  /// The cell water stands in, as a height.
  static constexpr float kWaterLevel = -0.105f;

  struct Voxel {
    Vec3Int pos{0};
    Vec3 normal{0};  ///< Unit length, or zero where the cell is all solid or all open.
    float openness = 0;
  };

  struct CornerVoxel {
    Vec3Int pos{0};
    float coverage = 0;
    int index = 0;

    bool inside() const { return coverage == 1; }
    float coveredArea() const { return coverage * coverage; }
    void SetCoveredArea(float value);
    float coveredVolume() const { return coverage * coverage * coverage; }
    void SetCoveredVolume(float value);
  };

  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  /// Builds the grids for a layout of an island of `islandSize` cells, a step at a time.
  Routine<GenInfo> Build(Vec3 islandSize, const SavedWave& savedWave);

  /// Every cell's normal and openness anew from its corners.
  void UpdateNormals();

  // Coordinates are clamped to the grids, so nothing reads outside them.
  int GetCornerIndex(Vec3 cornerPos) const;
  CornerVoxel& GetCornerVoxel(Vec3 cornerPos) { return cornerVavuvo[GetCornerIndex(cornerPos)]; }
  int GetModuleIndex(Vec3 modulePos) const;
  Voxel& GetVoxel(Vec3 modulePos) { return vavuvo[GetModuleIndex(modulePos)]; }
  Vec4 GetNormal(Vec3 modulePos) const;

  /// The normal and openness blended over the eight nearest cells; cells outside the grid add
  /// nothing, so the result fades at its edge. Not normalised.
  Vec4 GetNormalLinear(Vec3 worldPos) const;
  void SampleNormalOpenness(Vec3 worldPos, Vec3& normal, float& openness) const;
  /// The coverage blended over the eight nearest corners; 0 outside the grid.
  float GetCoverageLinear(Vec3 worldPos) const;
  /// Pushes a point away from nearby solid, more in crevices than in the open; below the water
  /// line the push has no height.
  Vec3 GetPosOffset(Vec3 worldPos) const;
  /// Adds the part of a world box that overlaps each corner's unit cube, times `alpha`, to the
  /// corner's covered volume.
  void AddCoverage(const Bounds& worldBox, float alpha);
  /// The point moved to the nearest floor of its corner column; 0 when the column has none.
  Vec3 GetClosestFloor(Vec3 worldPos) const;
  /// Whether the corner nearest the point is fully solid.
  bool GetInside(Vec3 worldPos) const;

  Vec3 additionalSize{4, 2, 4};
  Vec3 size{0};
  Vec3 vavuvOize{0};
  Vec3 moduleOffset{0};
  Vec3 cornerVoxelOffset{0};
  Mat4 module2World = kIdentity;
  Mat4 world2Module = kIdentity;
  Bounds bounds;
  Bounds voxelBounds;
  Mat4 world2Voxel = kIdentity;
  Mat4 voxel2world = kIdentity;
  std::vector<CornerVoxel> cornerVavuvo;
  std::vector<Voxel> vavuvo;
  /// Taken anew, from a count that no space has had before, each time the cells' normals and
  /// openness are worked out: what samples them can tell that they are as they were.
  uint64_t normalsStamp = 0;

 private:
  int CornerAt(Vec3Int pos) const;
};

}  // namespace skerwind
