/*
 * Builds a grid of cells and a grid of their corners from a solved layout, then answers questions
 * about world positions from them. Build sizes both grids, marks the corners that the placed
 * modules fill, and lets UpdateNormals work out the cells from the corners. The blended queries go
 * through Trilinear, while the floor and inside tests read single corners. AddCoverage changes
 * corners alone, so normals and openness keep their former values until UpdateNormals runs again.
 */
#include "game/islandgen/space/vavuv_opace.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "game/foundation/debug/scoped_profiler.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/modules/constants.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/oriented_module.h"
#include "game/islandgen/solver/saved_wave.h"

namespace skerwind {

DECLARE(VavuvOpace) { FIELDS(additionalSize); }

namespace {

constexpr float kCubeRoot = 0.33333334f;
/// The height at which the push of `GetPosOffset` has all its height, in single precision.
const float kFullPushHeight = VavuvOpace::kWaterLevel + 0.1f;

// x runs fastest, then y, then z: in a grid of 5 by 3 by 5, the position (2, 1, 3) has index 2 + 5
// * (1 + 3 * 3) = 52. Nothing is clamped, so the position must lie in the grid.
int IndexIn(Vec3Int pos, Vec3 dims) {
  const int x = static_cast<int>(dims.x), y = static_cast<int>(dims.y);
  return pos.x + x * (pos.y + y * pos.z);
}

// Undoes IndexIn: 52 in that same grid gives 52 % 5 = 2, 10 % 3 = 1 and 52 / 15 = 3.
Vec3Int PosOf(int index, Vec3 dims) {
  const int x = static_cast<int>(dims.x), y = static_cast<int>(dims.y);
  return {index % x, (index / x) % y, index / (x * y)};
}

/// Truncates after a little slack, as the grids' callers expect, and keeps within `dims`.
Vec3Int Cell(Vec3 pos, Vec3 dims) {
  Vec3Int cell;
  for (int axis = 0; axis < 3; ++axis) {
    // The slack lets a value just short of a whole number reach it: 2.95 becomes 3, while 2.85
    // stays 2. The clamp below needs at least one cell on the axis.
    const int value = TruncateToInt(pos[axis] + 0.1f);
    cell[axis] = std::clamp(value, 0, static_cast<int>(dims[axis]) - 1);
  }
  return cell;
}

/// Blends the samples of the eight grid points round `p` by their nearness; points outside
/// `within` add nothing. `sampleAt` is handed the index, in a grid of `dims`, of the cell that
/// each point falls in, as `IndexIn(Cell(point, dims), dims)` gives it. What each point needs
/// of each axis is worked out once for the two points of that axis.
template <class T, class SampleAt>
T Trilinear(Vec3 p, const Bounds& within, Vec3 dims, T sum, SampleAt sampleAt) {
  const Vec3 base = glm::floor(p);
  const Vec3 f = p - base;
  const Vec3 low = within.Min();
  const Vec3 high = within.Max();
  // For each axis and each of its two points (below and above `p`): whether it lies within
  // `within`, its weight, and its cell's part of the index.
  std::array<std::array<bool, 2>, 3> in{};
  std::array<std::array<float, 2>, 3> weight{};
  std::array<std::array<int, 2>, 3> part{};
  // With these strides the three parts add up to the index that IndexIn would give.
  const std::array<int, 3> stride{1, static_cast<int>(dims.x),
                                  static_cast<int>(dims.x) * static_cast<int>(dims.y)};
  for (int axis = 0; axis < 3; ++axis) {
    for (int t = 0; t < 2; ++t) {
      const float q = base[axis] + static_cast<float>(t);
      in[axis][t] = low[axis] <= q && q <= high[axis];
      // The two weights of an axis add up to 1: at 2.25, point 2 weighs 0.75 and point 3 weighs
      // 0.25.
      weight[axis][t] = t == 0 ? 1 - f[axis] : f[axis];
      const int cell = std::clamp(TruncateToInt(q + 0.1f), 0, static_cast<int>(dims[axis]) - 1);
      part[axis][t] = cell * stride[axis];
    }
  }
  for (int k = 0; k < Constants::cornerCount; ++k) {
    // The bits of k pick the lower or upper point of each axis: k = 5 is upper x, lower y, upper
    // z.
    const int x = k & 1, y = (k >> 1) & 1, z = (k >> 2) & 1;
    // The weights left are not scaled up to make good a skipped point, which is why results fade
    // at the edge.
    if (!in[0][x] || !in[1][y] || !in[2][z]) continue;
    const Vec3 w(weight[0][x], weight[1][y], weight[2][z]);
    sum += sampleAt(part[0][x] + part[1][y] + part[2][z]) * (w.x * w.y * w.z);
  }
  return sum;
}

}  // namespace

void VavuvOpace::CornerVoxel::SetCoveredArea(float value) {
  coverage = std::clamp(std::sqrt(value), 0.0f, 1.0f);
}

// The inverse of coveredVolume: a volume of 0.125 is stored as coverage 0.5. A volume of 1 or more
// ends at exactly 1, which is what inside() tests for. The value must not be negative, as its
// fractional power would be NaN.
void VavuvOpace::CornerVoxel::SetCoveredVolume(float value) {
  coverage = std::clamp(std::pow(value, kCubeRoot), 0.0f, 1.0f);
}

Routine<GenInfo> VavuvOpace::OnIslandProcess(Ref<Island> owner, const SavedWave& savedWave) {
  Routine<GenInfo> building = Build(owner->size, savedWave);
  while (building.Step()) co_yield building.Current();
}

Routine<GenInfo> VavuvOpace::Build(Vec3 islandSize, const SavedWave& savedWave) {
  float height = 0;
  for (const SavedWave::SavedModule& placed : savedWave.dominos) {
    const Module* module = placed.orientedModule->module.Get();
    // Null modules do not raise the grid, though their claims are still written further down.
    if (module == nullptr || module->isNull) continue;
    height = std::max(height, placed.offset.y + placed.placement->bounds.Max().y);
  }
  // An island of 10 by 12 with modules up to height 4 and the default addition gets 14 by 6 by 16
  // cells, and one corner more on each axis: 15 by 7 by 17.
  size = Vec3(islandSize.x, Round(height), islandSize.z) + additionalSize;
  vavuvOize = size + kOne;

  vavuvo.assign(static_cast<size_t>(size.x * size.y * size.z), {});
  for (int i = 0; i < std::ssize(vavuvo); ++i) vavuvo[i].pos = PosOf(i, size);
  cornerVavuvo.assign(static_cast<size_t>(vavuvOize.x * vavuvOize.y * vavuvOize.z), {});
  for (int i = 0; i < std::ssize(cornerVavuvo); ++i) {
    cornerVavuvo[i].pos = PosOf(i, vavuvOize);
    cornerVavuvo[i].index = i;
  }

  // Corner 0 lies half a cell below cell 0 on each axis: for 14 by 6 by 16 cells the offsets are
  // (-7, -0.5, -8) and (-6.5, 0, -7.5).
  cornerVoxelOffset = Vec3((vavuvOize.x - 1) / -2.0f, -0.5f, (vavuvOize.z - 1) / -2.0f);
  moduleOffset = Vec3(-(size.x - 1) / 2.0f, 0, -(size.z - 1) / 2.0f);
  module2World = TranslationMatrix(moduleOffset);
  world2Module = Inverse(module2World);
  // The shift by one puts the unit cube round corner n at n to n + 1 in voxel coordinates, as
  // AddCoverage relies on: corner 3 is at module coordinate 2.5, so at voxel coordinate 3.5, the
  // middle of 3 to 4.
  voxel2world = module2World * TranslationMatrix(Vec3(-1));
  world2Voxel = Inverse(voxel2world);
  // Both bounds reach half a step past their outermost grid points, so rounding cannot shut those
  // points out.
  bounds = Bounds((size - kOne) / 2.0f, size);
  voxelBounds = Bounds(size / 2.0f, size + kOne);

  for (const SavedWave::SavedModule& placed : savedWave.dominos) {
    for (const Claim& claim : placed.placement->Claims()) {
      const Vec3 world = MultiplyPoint(savedWave.module2World, placed.offset + Vec3(claim.pos));
      const Vec3 cell = MultiplyPoint(world2Module, world);
      for (int k = 0; k < Constants::cornerCount; ++k) {
        // Corner coordinates are module coordinates plus a half: 2.5 in module coordinates is
        // corner 3.
        const Vec3 corner = cell + Constants::corners[k] + Vec3(0.5f);
        // Coverage is set, not added, so where claims share a corner the last one written decides.
        GetCornerVoxel(corner).coverage = claim.cornersInside[k] ? 1.0f : 0.0f;
      }
    }
    co_yield {"Building Voxel Space"};
  }

  // The ground is never fully open.
  for (CornerVoxel& corner : cornerVavuvo) {
    // A half adds nothing to the sum in UpdateNormals and stays below the 1 that counts as solid,
    // so it makes neither a floor nor a collider.
    if (corner.pos.y == 0) corner.coverage = std::max(corner.coverage, 0.5f);
  }
  UpdateNormals();
  co_yield {"Building Voxel Space"};
}

void VavuvOpace::UpdateNormals() {
  const ScopedProfiler profile("Update voxel normals");
  static std::atomic<uint64_t> stamps = 0;
  normalsStamp = ++stamps;
  for (Voxel& voxel : vavuvo) {
    Vec3 normal(0);
    float solid = 0;
    for (int k = 0; k < Constants::cornerCount; ++k) {
      // The corner grid is one larger than the cell grid on each axis, so a cell's corners are in
      // range without clamping.
      const CornerVoxel& corner = cornerVavuvo[CornerAt(voxel.pos + Constants::cornersInt[k])];
      // Corners less than half covered pull the normal towards them, fuller ones push it away.
      // With the four lower corners solid and the upper four open it points straight up, with
      // openness 0.5.
      normal += Constants::corners[k] * (0.5f - corner.coverage);
      solid += corner.coverage * 0.125f;
    }
    voxel.openness = 1 - solid;
    const float length = Length(normal);
    // In an evenly covered cell the pulls cancel out, and dividing by a length near zero would
    // give a meaningless direction.
    voxel.normal = length < 0.00001f ? Vec3(0) : normal / length;
  }
}

// Unlike GetCornerIndex this does not clamp, so callers must pass a corner inside the grid.
int VavuvOpace::CornerAt(Vec3Int pos) const { return IndexIn(pos, vavuvOize); }

int VavuvOpace::GetCornerIndex(Vec3 cornerPos) const {
  return IndexIn(Cell(cornerPos, vavuvOize), vavuvOize);
}

int VavuvOpace::GetModuleIndex(Vec3 modulePos) const {
  return IndexIn(Cell(modulePos, size), size);
}

// Takes module coordinates and reads a single cell without blending; the grid must have been
// built.
Vec4 VavuvOpace::GetNormal(Vec3 modulePos) const {
  const Voxel& voxel = vavuvo[GetModuleIndex(modulePos)];
  return {voxel.normal, voxel.openness};
}

Vec4 VavuvOpace::GetNormalLinear(Vec3 worldPos) const {
  const ScopedProfiler profile("GetNormalLinear");
  if (vavuvo.empty()) return Vec4(0);
  return Trilinear(worldPos - moduleOffset, bounds, size, Vec4(0), [&](int index) {
    const Voxel& voxel = vavuvo[index];
    return Vec4(voxel.normal, voxel.openness);
  });
}

void VavuvOpace::SampleNormalOpenness(Vec3 worldPos, Vec3& normal, float& openness) const {
  const Vec4 sample = GetNormalLinear(worldPos);
  normal = Vec3(sample);
  openness = sample.w;
}

float VavuvOpace::GetCoverageLinear(Vec3 worldPos) const {
  if (cornerVavuvo.empty()) return 0;
  return Trilinear(worldPos - cornerVoxelOffset, voxelBounds, vavuvOize, 0.0f,
                   [&](int index) { return cornerVavuvo[index].coverage; });
}

Vec3 VavuvOpace::GetPosOffset(Vec3 worldPos) const {
  const Vec4 g = GetNormalLinear(worldPos);
  // The push shrinks as openness grows: with a unit normal it is 0.05 at openness 0.5 and nothing
  // at 0.6, and beyond that the sign turns and draws the point towards the solid.
  const Vec3 offset = Vec3(g) * (0.6f - g.w) * 0.5f;
  // Height fades in from 0 at -0.105 to full at -0.005, so at -0.055 half of the vertical push is
  // applied.
  const float h =
      std::clamp((worldPos.y - kWaterLevel) / (kFullPushHeight - kWaterLevel), 0.0f, 1.0f);
  return {offset.x, offset.y * h, offset.z};
}

void VavuvOpace::AddCoverage(const Bounds& worldBox, float alpha) {
  // Moving the centre alone is enough, since this matrix only translates and the size stays the
  // same.
  const Bounds box(MultiplyPoint(world2Voxel, worldBox.center), worldBox.Size());
  const Vec3 min = box.Min(), max = box.Max();
  for (int x = FloorToInt(min.x); x < CeilToInt(max.x); ++x) {
    for (int y = FloorToInt(min.y); y < CeilToInt(max.y); ++y) {
      for (int z = FloorToInt(min.z); z < CeilToInt(max.z); ++z) {
        const Vec3 p(x, y, z);
        // Without this test GetCornerIndex would clamp outside points and pile their volume onto
        // the edge corners.
        if (!voxelBounds.Contains(p)) continue;
        // A box from 2.25 to 3.5 on one axis overlaps cube 2 by 0.75 and cube 3 by 0.5.
        const Vec3 overlap = glm::min(p + kOne, max) - glm::max(p, min);
        const float volume = overlap.x * overlap.y * overlap.z;
        CornerVoxel& corner = cornerVavuvo[GetCornerIndex(p)];
        // Volumes are what add up, not coverages, so the sum is made on the cubes and turned back
        // into a coverage, which stops at 1.
        corner.SetCoveredVolume(volume * alpha + corner.coveredVolume());
      }
    }
  }
}

Vec3 VavuvOpace::GetClosestFloor(Vec3 worldPos) const {
  Vec3Int c;
  for (int axis = 0; axis < 3; ++axis) {
    c[axis] = std::clamp(RoundToInt(worldPos[axis] - cornerVoxelOffset[axis]), 0,
                         static_cast<int>(vavuvOize[axis]) - 1);
  }
  float best = std::numeric_limits<float>::max();
  float floor = 0;
  for (int y = 0; y < static_cast<int>(vavuvOize.y) - 1; ++y) {
    // A floor is a fully solid corner with one above it that is not; partly covered corners count
    // as open.
    if (cornerVavuvo[CornerAt({c.x, y, c.z})].coverage != 1) continue;
    if (cornerVavuvo[CornerAt({c.x, y + 1, c.z})].coverage == 1) continue;
    // The floor lies halfway between the two corners, and with the offset of -0.5 that is simply
    // y: solid up to corner 2 means a floor at height 2.
    const float h = y + 0.5f + cornerVoxelOffset.y;
    // The strict comparison keeps the lower of two equally near floors.
    if (std::abs(h - worldPos.y) < best) {
      best = std::abs(h - worldPos.y);
      floor = h;
    }
  }
  return {worldPos.x, floor, worldPos.z};
}

bool VavuvOpace::GetInside(Vec3 worldPos) const {
  Vec3Int c;
  for (int axis = 0; axis < 3; ++axis) {
    // A point outside the grid is answered by the nearest corner on its edge.
    c[axis] = std::clamp(RoundToInt(worldPos[axis] - cornerVoxelOffset[axis]), 0,
                         static_cast<int>(vavuvOize[axis]) - 1);
  }
  return cornerVavuvo[CornerAt(c)].coverage == 1;
}

}  // namespace skerwind
