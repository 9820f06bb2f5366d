/*
 * Turns the corners of placed modules into a solidity grid, derives a normal and openness for each
 * voxel, and blends these at world points. Corners must be set first and UpdateNormals run next;
 * until then voxels inside the grid read as a zero normal with openness 0. Later corner changes
 * need another UpdateNormals.
 */
#include "game/render/island/voxel_light.h"

#include "game/islandgen/modules/constants.h"
#include "game/islandgen/modules/oriented_module.h"
#include "game/islandgen/solver/saved_wave.h"

namespace skerwind {

LayoutVoxels::LayoutVoxels(Vec3Int size, Mat4 world2Voxel, Mat4 voxel2World)
    : size(size),
      world2Voxel(world2Voxel),
      voxel2World(voxel2World),
      coverage(static_cast<size_t>((size.x + 1) * (size.y + 1) * (size.z + 1)), 0.0f),
      normals(static_cast<size_t>(size.x * size.y * size.z), Vec4(0)) {}

LayoutVoxels::LayoutVoxels(const SavedWave& layout)
    : LayoutVoxels(RoundToInt(layout.size), layout.world2Voxel, layout.voxel2world) {
  for (const SavedWave::SavedModule& placed : layout.dominos) {
    if (!placed.orientedModule) continue;
    for (const catalogue::Corner& corner : placed.orientedModule->corners) {
      if (!corner.inside) continue;
      // Adding 0.5 turns a cell position into a corner index: offset 2 with a corner at 0.5 gives
      // index 3. Neighbouring pieces may write the same corner, and one solid piece is enough
      // since nothing here writes 0.
      SetCornerCoverage(RoundToInt(placed.offset + corner.pos + Vec3(0.5f)), 1);
    }
  }
}

Vec4 IVoxelLight::SampleNormalOpenness(Vec3 world) const {
  // Voxel v holds cell v - 1, whose centre is at v.
  const Vec3 at = Vec3(World2Voxel() * Vec4(world, 1)) - Vec3(1);
  // Floor, unlike truncation, keeps f between 0 and 1 below zero: -0.25 gives base -1 and f 0.75.
  const Vec3 base = glm::floor(at);
  const Vec3 f = at - base;
  Vec4 sum(0);
  for (int i = 0; i < Constants::cornerCount; ++i) {
    const Vec3Int offset = Constants::cornersInt[i];
    const float weight =
        (offset.x ? f.x : 1 - f.x) * (offset.y ? f.y : 1 - f.y) * (offset.z ? f.z : 1 - f.z);
    const Vec3Int voxel = Vec3Int(base) + offset;
    // The weights sum to 1, but blended normals can come out shorter than unit length. Voxels
    // outside the grid contribute a zero normal and full openness.
    sum += Vec4(Normal(voxel), Openness(voxel)) * weight;
  }
  return sum;
}

int LayoutVoxels::CornerIndex(Vec3Int c) const {
  if (c.x < 0 || c.y < 0 || c.z < 0 || c.x > size.x || c.y > size.y || c.z > size.z) return -1;
  // With a size of (4, 3, 4), corner (1, 2, 3) gives 1 + 5 * (2 + 4 * 3) = 71.
  return c.x + (size.x + 1) * (c.y + (size.y + 1) * c.z);
}

int LayoutVoxels::VoxelIndex(Vec3Int v) const {
  if (v.x < 0 || v.y < 0 || v.z < 0 || v.x >= size.x || v.y >= size.y || v.z >= size.z) return -1;
  return v.x + size.x * (v.y + size.y * v.z);
}

float LayoutVoxels::CornerCoverage(Vec3Int corner) const {
  const int index = CornerIndex(corner);
  return index < 0 ? 0.0f : coverage[index];
}

void LayoutVoxels::SetCornerCoverage(Vec3Int corner, float value) {
  const int index = CornerIndex(corner);
  if (index >= 0) coverage[index] = std::clamp(value, 0.0f, 1.0f);
}

void LayoutVoxels::UpdateNormals() {
  for (int z = 0; z < size.z; ++z) {
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        Vec3 outward(0);
        float open = 0;
        for (int i = 0; i < Constants::cornerCount; ++i) {
          const float empty = 1 - CornerCoverage(Vec3Int(x, y, z) + Constants::cornersInt[i]);
          // Each empty corner pulls the normal towards itself. With the four lower corners solid
          // and the upper four empty, the sideways pulls cancel, leaving a normal straight up and
          // an openness of 0.5.
          outward += Constants::corners[i] * empty;
          open += empty;
        }
        const float length = glm::length(outward);
        normals[VoxelIndex({x, y, z})] =
            Vec4(length > 1e-4f ? outward / length : Vec3(0), open / Constants::cornerCount);
      }
    }
  }
}

Vec3 LayoutVoxels::Normal(Vec3Int voxel) const {
  const int index = VoxelIndex(voxel);
  return index < 0 ? Vec3(0) : Vec3(normals[index]);
}

float LayoutVoxels::Openness(Vec3Int voxel) const {
  const int index = VoxelIndex(voxel);
  return index < 0 ? 1.0f : normals[index].w;
}

}  // namespace skerwind
