#pragma once

#include <vector>

#include "game/islandgen/forest/forest_def.h"
#include "game/render/island/voxel_light.h"
#include "game/world/wind/wind.h"

namespace skerwind {

class Island;
class NavigationMesh;
class Village;
class VavuvOpace;

/// The voxel space as the light bake reads it: the same corner and cell grids, margin included.
class VavuvOpaceLight : public IVoxelLight {
 public:
  explicit VavuvOpaceLight(Ref<VavuvOpace> space);

  Vec3Int Size() const override;
  float CornerCoverage(Vec3Int corner) const override;
  void UpdateNormals() override;
  Vec3 Normal(Vec3Int voxel) const override;
  float Openness(Vec3Int voxel) const override;
  Mat4 World2Voxel() const override;
  Mat4 Voxel2World() const override;
  Vec3 GetPosOffset(Vec3 world) const override;

 private:
  Ref<VavuvOpace> space;
};

/// Where a house's door is and where its smoke leaves it, in world space.
struct HouseSite {
  Vec3 door{0};
  Vec3 smoke{0};
};

/// The houses standing on the island, in hierarchy order, as their `House` components place them.
std::vector<HouseSite> IslandHouses(const Ref<Island>& island);

/// The ground the forests grow on: the voxel space's coverage and the walk to the village's houses
/// and their doors. Without houses every point reads as far from any house.
ForestGround MakeForestGround(Ref<VavuvOpace> space, Ref<Village> village);

/// What the wind blows through: the corner grid of the voxel space and the houses' smoke.
Wind::Site MakeWindSite(Ref<VavuvOpace> space, const std::vector<HouseSite>& houses,
                        float fogRadius);

}  // namespace skerwind
