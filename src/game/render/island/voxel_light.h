#pragma once

#include <memory>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

class SavedWave;

/// What the island's light bakes read of its voxels: the corner grid's solidity, and each voxel's
/// surface normal and openness. Corner (i, j, k) lies at cell position (i, j, k) - 0.5, so the
/// corner grid is one larger than the cell grid on every axis.
class IVoxelLight {
 public:
  virtual ~IVoxelLight() = default;

  /// The cell grid; the corner grid is this + 1.
  virtual Vec3Int Size() const = 0;
  /// From 0 (open) to 1 (solid); corners outside the grid are open.
  virtual float CornerCoverage(Vec3Int corner) const = 0;
  /// Works out every voxel's normal and openness from its corners' coverage.
  virtual void UpdateNormals() = 0;
  /// Pointing out of the solid, or zero where all corners agree.
  virtual Vec3 Normal(Vec3Int voxel) const = 0;
  /// The share of the voxel's corners that are open.
  virtual float Openness(Vec3Int voxel) const = 0;
  virtual Mat4 World2Voxel() const = 0;
  virtual Mat4 Voxel2World() const = 0;
  /// How far the surface at a point is pushed off the voxel walls.
  virtual Vec3 GetPosOffset(Vec3 world) const = 0;

  /// The normal and openness at a world point, blended between the eight voxels round it.
  Vec4 SampleNormalOpenness(Vec3 world) const;
};

/// Voxels read from a solved layout: a corner is solid where the piece placed round it says so.
class LayoutVoxels : public IVoxelLight {
 public:
  explicit LayoutVoxels(const SavedWave& layout);
  /// An empty grid, for tests and tools that set corners themselves.
  LayoutVoxels(Vec3Int size, Mat4 world2Voxel, Mat4 voxel2World);

  Vec3Int Size() const override { return size; }
  float CornerCoverage(Vec3Int corner) const override;
  void SetCornerCoverage(Vec3Int corner, float coverage);
  void UpdateNormals() override;
  Vec3 Normal(Vec3Int voxel) const override;
  float Openness(Vec3Int voxel) const override;
  Mat4 World2Voxel() const override { return world2Voxel; }
  Mat4 Voxel2World() const override { return voxel2World; }
  /// A layout alone has no warp; the land lies where its pieces put it.
  Vec3 GetPosOffset(Vec3) const override { return Vec3(0); }

 private:
  int CornerIndex(Vec3Int corner) const;
  int VoxelIndex(Vec3Int voxel) const;

  Vec3Int size{0};
  Mat4 world2Voxel{1};
  Mat4 voxel2World{1};
  std::vector<float> coverage;  ///< Over the corner grid, x fastest, then y, then z.
  std::vector<Vec4> normals;    ///< Over the cell grid: normal and openness.
};

}  // namespace skerwind
