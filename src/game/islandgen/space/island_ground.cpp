/*
 * Hands the island's voxel space, houses and village to the lighting, forest and wind as plain
 * values and callables. VavuvOpaceLight reads single voxels and corners by index and answers with
 * neutral values where there is no space or the place is outside. IslandHouses gathers door and
 * smoke points, and the smoke points become the targets in MakeWindSite. The callables made for
 * the forest and wind hold references and read the space or village at each call, so they follow
 * later changes, while the wind's corners are copied once.
 */
#include "game/islandgen/space/island_ground.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/scene_object.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/world/wind/wind_smoke.h"

namespace skerwind {

namespace {

/// How high above its house the smoke leaves the roof, where the house has no flames of its own.
constexpr float kSmokeHeight = 0.6f;

// Valid places run from 0 to one below each dimension. Callers check this before IndexIn, which
// would otherwise give another cell's index or one past the end.
bool Within(Vec3Int p, Vec3 dims) {
  return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x < static_cast<int>(dims.x) &&
         p.y < static_cast<int>(dims.y) && p.z < static_cast<int>(dims.z);
}

// x runs fastest, then y, then z: in dimensions (4, 3, 2), the place (1, 2, 1) gives 1 + 4 * (2 +
// 3 * 1) = 21.
int IndexIn(Vec3Int p, Vec3 dims) {
  return p.x + static_cast<int>(dims.x) * (p.y + static_cast<int>(dims.y) * p.z);
}

}  // namespace

VavuvOpaceLight::VavuvOpaceLight(Ref<VavuvOpace> space) : space(std::move(space)) {}

Vec3Int VavuvOpaceLight::Size() const { return space ? RoundToInt(space->size) : Vec3Int(0); }

// Corners have a grid of their own, measured by vavuvOize and not by the size that Size returns.
float VavuvOpaceLight::CornerCoverage(Vec3Int corner) const {
  if (!space || !Within(corner, space->vavuvOize)) return 0;
  return space->cornerVavuvo[IndexIn(corner, space->vavuvOize)].coverage;
}

void VavuvOpaceLight::UpdateNormals() {
  if (space) space->UpdateNormals();
}

Vec3 VavuvOpaceLight::Normal(Vec3Int voxel) const {
  if (!space || !Within(voxel, space->size)) return Vec3(0);
  return space->vavuvo[IndexIn(voxel, space->size)].normal;
}

float VavuvOpaceLight::Openness(Vec3Int voxel) const {
  // Anything outside the grid counts as fully open.
  if (!space || !Within(voxel, space->size)) return 1;
  return space->vavuvo[IndexIn(voxel, space->size)].openness;
}

Mat4 VavuvOpaceLight::World2Voxel() const { return space ? space->world2Voxel : Mat4(1); }

Mat4 VavuvOpaceLight::Voxel2World() const { return space ? space->voxel2world : Mat4(1); }

Vec3 VavuvOpaceLight::GetPosOffset(Vec3 world) const {
  return space ? space->GetPosOffset(world) : Vec3(0);
}

std::vector<HouseSite> IslandHouses(const Ref<Island>& island) {
  std::vector<HouseSite> sites;
  if (!island) return sites;
  for (const Ref<House>& house : island->GetComponentsInChildren<House>()) {
    HouseSite site;
    site.door = house->transform->TransformPoint(house->doorPos);
    const Ref<WindSmoke> flames = house->GetComponentInChildren<WindSmoke>(Inactive::Include);
    // Flames are found even while inactive, and their position is used as it is. Without them the
    // smoke starts above the door point: a door at height 2 gives 2.6.
    site.smoke = flames ? flames->transform->Position() : site.door + Vec3(0, kSmokeHeight, 0);
    sites.push_back(site);
  }
  return sites;
}

// Without a space the coverage members keep their defaults, and without houses so do houseDistance
// and door.
ForestGround MakeForestGround(Ref<VavuvOpace> space, Ref<Village> village) {
  ForestGround ground;
  if (space) {
    // The voxels' openness, blended between their centres: 1 in solid rock.
    ground.coverage = [space](Vec3 world) {
      return space ? 1 - space->GetNormalLinear(world).w : 0;
    };
    ground.addCoverage = [space](const Bounds& box, float factor) {
      if (space) space->AddCoverage(box, factor);
    };
  }
  if (!village || village->houses.empty()) return ground;

  // The walk from each house's rim, which its own distance field holds.
  ground.houseDistance = [village](const NavPos& pos) {
    float nearest = ForestGround::kNoHouse;
    if (!village) return nearest;
    // Houses without a distance field are passed over, and if none has one the answer stays
    // kNoHouse. With distances of 3.5 and 2 the result is 2.
    for (const Ref<House>& house : village->houses) {
      if (house && house->distanceField) {
        nearest = std::min(nearest, house->distanceField->SampleDistance(pos));
      }
    }
    return nearest;
  };
  // The first house of the village whose door is a corner of the triangle.
  ground.door = [village](const NavPos& pos) {
    const Tri* tri = pos.GetTri();
    if (!tri || !village) return 0.0f;
    const Vec3 bary = pos.Bary();
    for (const Ref<House>& house : village->houses) {
      // A vertex index means something only within its own mesh, so the position must be on this
      // house's mesh before indices are compared.
      if (!house || house->doorVert < 0 || house->navMesh.Get() != pos.GetNavigationMesh()) {
        continue;
      }
      for (int i = 0; i < 3; ++i) {
        // The weight of the door's corner is 1 at the door and falls evenly to 0 at the opposite
        // edge; halfway along an edge from the door it is 0.5.
        if (tri->verts[i]->index == house->doorVert) return bary[i];
      }
    }
    return 0.0f;
  };
  return ground;
}

Wind::Site MakeWindSite(Ref<VavuvOpace> space, const std::vector<HouseSite>& houses,
                        float fogRadius) {
  Wind::Site site;
  for (const HouseSite& house : houses) site.houseTargets.push_back(house.smoke);
  site.fogRadius = fogRadius;
  // The house targets and fog radius are already set, so a site without voxels still carries them;
  // its size, corners and callables stay at their defaults.
  if (!space || space->cornerVavuvo.empty()) return site;
  // Taken from the corner grid, to match the corners, which are copied below in their stored
  // order.
  site.size = RoundToInt(space->vavuvOize);
  site.corners.reserve(space->cornerVavuvo.size());
  for (const VavuvOpace::CornerVoxel& corner : space->cornerVavuvo) {
    site.corners.push_back({corner.pos, corner.coverage});
  }
  site.coverageLinear = [space](Vec3 world) { return space ? space->GetCoverageLinear(world) : 0; };
  site.normalOpenness = [space](Vec3 world) {
    return space ? space->GetNormalLinear(world) : Vec4(0);
  };
  return site;
}

}  // namespace skerwind
