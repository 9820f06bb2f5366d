#include <gmock/gmock.h>

#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/oriented_module.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/island_ground.h"
#include "game/islandgen/space/island_mesh_colliders.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/islandgen/space/voxel_colliders.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using Box = VoxelColliders::Box;

/// The voxel space of an island of 2 × 1 × 2 cells whose layout places nothing: 6 × 2 × 6 cells
/// with the margin, and 7 × 3 × 7 corners.
class VoxelSpace : public test::EngineTest {
 protected:
  VoxelSpace() {
    space = Make<VavuvOpace>();
    space->Build(Vec3(2, 1, 2), layout).Finish();
  }

  VavuvOpace::CornerVoxel& Corner(int x, int y, int z) {
    return space->GetCornerVoxel(Vec3(x, y, z));
  }
  Vec3 CornerWorld(int x, int y, int z) const { return Vec3(x, y, z) + space->cornerVoxelOffset; }
  /// Makes every corner in the box solid and every other corner open.
  void Solid(const std::vector<Box>& boxes) {
    for (auto& corner : space->cornerVavuvo) corner.coverage = 0;
    for (const Box& box : boxes) {
      for (int z = box.min.z; z <= box.max.z; ++z) {
        for (int y = box.min.y; y <= box.max.y; ++y) {
          for (int x = box.min.x; x <= box.max.x; ++x) Corner(x, y, z).coverage = 1;
        }
      }
    }
    space->UpdateNormals();
  }

  SavedWave layout{Vec3(2, 1, 2), 0};
  Ref<VavuvOpace> space;
};

TEST_F(VoxelSpace, AnEmptyLayoutLeavesOnlyTheGroundHalfCovered) {
  EXPECT_EQ(space->size, Vec3(6, 2, 6));
  EXPECT_EQ(space->vavuvOize, Vec3(7, 3, 7));
  ASSERT_EQ(space->cornerVavuvo.size(), 7u * 3 * 7);
  for (const auto& corner : space->cornerVavuvo) {
    EXPECT_EQ(corner.coverage, corner.pos.y == 0 ? 0.5f : 0.0f);
  }
  // The corner grid's first corner sits half a cell below and beside the first cell.
  EXPECT_EQ(space->cornerVoxelOffset, space->moduleOffset - Vec3(0.5f));
  EXPECT_FALSE(space->GetInside(CornerWorld(3, 0, 3)));
  EXPECT_EQ(space->GetCoverageLinear(Vec3(50, 0, 0)), 0);
}

TEST_F(VoxelSpace, NormalsPointFromTheSolidToTheOpenAndBlendBetweenCells) {
  // The lower half of the corners under cell (2, 0, 2) solid: its normal points up.
  Solid({{{2, 0, 2}, {3, 0, 3}}});
  const Vec3 cell = Vec3(2, 0, 2) + space->moduleOffset;
  const Vec4 centre = space->GetNormalLinear(cell);
  EXPECT_NEAR(centre.y, 1, 1e-5f);
  EXPECT_NEAR(centre.w, 0.5f, 1e-5f);
  // Halfway to the open cell beside it: the average of the two.
  const Vec4 between = space->GetNormalLinear(cell + Vec3(0.5f, 0, 0));
  const Vec4 beside = space->GetNormal(Vec3(3, 0, 2));
  EXPECT_NEAR(between.w, (centre.w + beside.w) / 2, 1e-5f);
  // A cell with all eight corners open has no normal.
  EXPECT_EQ(space->GetNormal(Vec3(0, 1, 0)), Vec4(0, 0, 0, 1));
}

TEST_F(VoxelSpace, ThePushFadesOutBelowTheWaterLine) {
  Solid({{{2, 0, 2}, {3, 0, 3}}});
  const Vec3 cell = Vec3(2, 0, 2) + space->moduleOffset;
  const Vec3 full = space->GetPosOffset(Vec3(cell.x, -0.005f, cell.z));
  const Vec3 drowned = space->GetPosOffset(Vec3(cell.x, -0.105f, cell.z));
  EXPECT_GT(full.y, 0);
  EXPECT_EQ(drowned.y, 0);
  const Vec4 g = space->GetNormalLinear(Vec3(cell.x, -0.005f, cell.z));
  EXPECT_NEAR(full.y, g.y * (0.6f - g.w) * 0.5f, 1e-5f);
}

TEST_F(VoxelSpace, CoverageAddsTheOverlappingVolume) {
  Solid({});
  // A unit cube round a corner fills it, whatever it held.
  space->AddCoverage(Bounds(CornerWorld(2, 1, 2), Vec3(1)), 1);
  EXPECT_EQ(Corner(2, 1, 2).coverage, 1);
  EXPECT_EQ(Corner(3, 1, 2).coverage, 0);
  // Half a cube at weight 0.5 covers a quarter of the volume.
  space->AddCoverage(Bounds(CornerWorld(4, 1, 4) + Vec3(0.25f, 0, 0), Vec3(0.5f, 1, 1)), 0.5f);
  EXPECT_NEAR(Corner(4, 1, 4).coveredVolume(), 0.25f, 1e-5f);
  // Far outside the grid nothing is touched.
  space->AddCoverage(Bounds(Vec3(100), Vec3(1)), 1);
}

TEST_F(VoxelSpace, TheClosestFloorIsTheTopOfTheNearestSolidRun) {
  Solid({{{3, 0, 3}, {3, 1, 3}}});
  const Vec3 above = CornerWorld(3, 2, 3);
  EXPECT_FLOAT_EQ(space->GetClosestFloor(above).y, 1 + 0.5f + space->cornerVoxelOffset.y);
  // A column without a floor answers 0, also beyond the grid's edge.
  EXPECT_EQ(space->GetClosestFloor(CornerWorld(0, 2, 0)).y, 0);
  EXPECT_EQ(space->GetClosestFloor(Vec3(-40, 1, 0)).y, 0);
}

TEST_F(VoxelSpace, TheLightBakeAndTheWindReadTheSameCornersAsTheSpace) {
  Solid({{{2, 0, 2}, {3, 0, 3}}});
  Corner(4, 1, 4).coverage = 0.4f;
  const VavuvOpaceLight light(space);
  EXPECT_EQ(light.Size(), Vec3Int(6, 2, 6));
  EXPECT_EQ(light.CornerCoverage({2, 0, 2}), 1) << "a solid corner";
  EXPECT_EQ(light.CornerCoverage({0, 1, 0}), 0) << "an open corner";
  EXPECT_EQ(light.CornerCoverage({4, 1, 4}), 0.4f) << "a corner partly covered";
  EXPECT_EQ(light.CornerCoverage({7, 0, 0}), 0) << "beyond the grid is open";
  EXPECT_EQ(light.Openness({9, 0, 0}), 1);
  // Both read the cell under the solid corners at its centre: the bake's voxel v is cell v - 1.
  const Vec3 cell = Vec3(2, 0, 2) + space->moduleOffset;
  const Vec4 sampled = light.SampleNormalOpenness(cell);
  const Vec4 direct = space->GetNormalLinear(cell);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(sampled[i], direct[i], 1e-5f) << i;
  EXPECT_EQ(light.GetPosOffset(cell), space->GetPosOffset(cell));

  const Wind::Site site = MakeWindSite(space, {{Vec3(1, 0, 1), Vec3(1, 0.6f, 1)}}, 9);
  EXPECT_EQ(site.size, Vec3Int(7, 3, 7));
  ASSERT_EQ(site.corners.size(), 7u * 3 * 7);
  // x fastest, then y, then z, as the wind lays its nodes.
  EXPECT_EQ(site.corners[1].pos, Vec3Int(1, 0, 0));
  EXPECT_EQ(site.corners[7].pos, Vec3Int(0, 1, 0));
  EXPECT_EQ(site.corners[21].pos, Vec3Int(0, 0, 1));
  EXPECT_EQ(site.corners[2 + 7 * (0 + 3 * 2)].coverage, 1);
  EXPECT_EQ(site.corners[4 + 7 * (1 + 3 * 4)].coverage, 0.4f);
  EXPECT_EQ(site.houseTargets, std::vector<Vec3>{Vec3(1, 0.6f, 1)});
  EXPECT_EQ(site.fogRadius, 9);
  EXPECT_EQ(site.coverageLinear(CornerWorld(2, 0, 2)), 1);
}

TEST_F(VoxelSpace, TheForestsMeasureTheWalkToTheNearestDoor) {
  // A flat walk of 4 x 1 squares with a house at its west end.
  std::vector<Vec3> positions;
  std::vector<int> indices;
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 1; ++j) {
      positions.push_back(Vec3(i, NavigationMesh::kAuthoredLift, j));
    }
  }
  for (int i = 0; i < 4; ++i) {
    const int a = i * 2;
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  const auto mesh = Make<NavigationMesh>();
  auto build = mesh->Setup(positions, indices, [](Vec3, Vec3) { return false; });
  while (build.Step()) ASSERT_FALSE(build.Current().IsBroken());

  const ForestGround none = MakeForestGround(space, Ref<Village>());
  EXPECT_FALSE(none.houseDistance) << "without houses the planter reads the far default";
  // Cover is what the voxels' openness leaves, blended between their centres, so it reaches past
  // the corners that are solid.
  for (const Vec3& at : {CornerWorld(0, 1, 0), Vec3(2, 0, 2) + space->moduleOffset}) {
    EXPECT_GT(none.coverage(at), 0);
    EXPECT_NEAR(none.coverage(at), 1 - space->GetNormalLinear(at).w, 1e-6f);
  }

  // The village's houses, each with the field from its rim and its door on the rim: one at the
  // west end, whose door is the south-west corner, and one whose door is the vertex east of it.
  const Vert* southWest = mesh->GetClosestVert(Vec3(0, 0, 0));
  const Vert* northWest = mesh->GetClosestVert(Vec3(0, 0, 1));
  const Vert* east = mesh->GetClosestVert(Vec3(1, 0, 0));
  const Vert* far = mesh->GetClosestVert(Vec3(4, 0, 1));
  const auto houseAt = [&](std::vector<int> rim, const Vert* door) {
    const Ref<House> house = Make<House>();
    house->distanceField = std::make_shared<DistanceField>(*mesh, rim, "house");
    house->doorVert = door->index;
    house->navMesh = mesh;
    return house;
  };
  const Ref<Village> village = Make<Village>();
  village->houses = {houseAt({southWest->index, northWest->index}, southWest),
                     houseAt({far->index}, east)};
  const ForestGround ground = MakeForestGround(space, village);
  EXPECT_NEAR(ground.houseDistance(NavPos(northWest)), 0, 1e-4f) << "on the rim, not the door";
  const auto distanceAt = [&](float x) {
    return ground.houseDistance(NavPos(mesh->GetClosestVert(Vec3(x, 0, 1))));
  };
  EXPECT_NEAR(distanceAt(3), distanceAt(1), 1e-4f) << "one step from either house";
  EXPECT_GT(ground.door(NavPos(southWest)), 0.99f) << "the door's own vertex";
  EXPECT_EQ(ground.door(NavPos(far)), 0) << "a triangle without a door";
  // Inside a triangle with both doors, the first house of the village counts.
  const Tri* both = nullptr;
  for (const Tri* tri : mesh->tris) {
    if (std::ranges::count(tri->verts, southWest) && std::ranges::count(tri->verts, east))
      both = tri;
  }
  ASSERT_TRUE(both);
  const NavPos inside(both, (southWest->pos * 0.6f + east->pos * 0.3f + both->pos * 0.1f));
  const float first = ground.door(inside);
  std::swap(village->houses[0], village->houses[1]);
  EXPECT_GT(first, ground.door(inside));
  // Tree shade adds to the space's corners.
  ground.addCoverage(Bounds(CornerWorld(1, 1, 1), Vec3(1)), 1);
  EXPECT_EQ(Corner(1, 1, 1).coverage, 1);
}

void ExpectBoxes(const std::vector<Box>& boxes, const std::vector<Box>& expected) {
  ASSERT_EQ(boxes.size(), expected.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].min, expected[i].min) << i;
    EXPECT_EQ(boxes[i].max, expected[i].max) << i;
  }
}

TEST_F(VoxelSpace, SolidCornersMergeIntoFewBoxes) {
  struct Case {
    const char* what;
    std::vector<Box> solid;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases{
      {"a block", {{{1, 0, 1}, {3, 1, 2}}}, {{{1, 0, 1}, {3, 1, 2}}}},
      {"diagonal neighbours",
       {{{1, 0, 1}, {1, 0, 1}}, {{2, 1, 2}, {2, 1, 2}}},
       {{{1, 0, 1}, {1, 0, 1}}, {{2, 1, 2}, {2, 1, 2}}}},
      // The first box grows along z first, the rest starts at the lowest corner left.
      {"an L",
       {{{1, 0, 1}, {1, 0, 3}}, {{2, 0, 1}, {3, 0, 1}}},
       {{{1, 0, 1}, {1, 0, 3}}, {{2, 0, 1}, {3, 0, 1}}}},
      {"nothing solid", {}, {}},
  };
  for (const Case& trial : cases) {
    SCOPED_TRACE(trial.what);
    Solid(trial.solid);
    ExpectBoxes(VoxelColliders::Consolidate(*space), trial.boxes);
  }
  // Half-covered ground makes no box.
  space->Build(Vec3(2, 1, 2), layout).Finish();
  EXPECT_TRUE(VoxelColliders::Consolidate(*space).empty());
}

TEST_F(VoxelSpace, ABoxAtTheFarFaceStopsGrowing) {
  // Once a box has reached the last corner in z, a pass ends before x and y are tried.
  Solid({{{0, 0, 5}, {2, 0, 6}}});
  ExpectBoxes(VoxelColliders::Consolidate(*space),
              {{{0, 0, 5}, {1, 0, 6}}, {{2, 0, 5}, {2, 0, 6}}});
}

TEST_F(VoxelSpace, CollidersCoverTheUnitCubesOfTheirCorners) {
  Solid({{{1, 0, 1}, {2, 1, 3}}});
  const auto colliders = Make<VoxelColliders>();
  colliders->Build(*space).Finish();
  ASSERT_EQ(colliders->colliderCount, 1);
  EXPECT_EQ(colliders->colliders[0]->Center(), Vec3(1.5f, 0.5f, 2));
  EXPECT_EQ(colliders->colliders[0]->Size(), Vec3(2, 2, 3));
  EXPECT_EQ(colliders->transform->Position(), space->cornerVoxelOffset);
  colliders->ResetWave();
  EXPECT_TRUE(colliders->colliders.empty());
}

}  // namespace
}  // namespace skerwind

namespace skerwind {
namespace {

/// A module with two collider parts, one triangle each, and a part drawn with another material.
class MeshColliders : public test::EngineTest {
 protected:
  Ref<Module> TwoPartModule() {
    const auto module = Make<Module>();
    for (const Ref<Material>& material : {collider, collider, CreateAsset<Material>()}) {
      const auto part = SceneObject::Create("Part", module->transform);
      const auto filter = part->AddComponent<MeshFilter>();
      part->AddComponent<MeshRenderer>()->SetMaterial(material);
      filter->mesh = CreateAsset<Mesh>();
      filter->mesh->SetVertices(std::vector<Vec3>{{0, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0}});
      filter->mesh->SetTriangles(std::vector<int>{0, 1, 2});
      module->meshFilters.push_back(filter);
    }
    return module;
  }

  Ref<Material> collider = CreateAsset<Material>();
};

TEST_F(MeshColliders, EachColliderPartOfEachPlacedModuleGetsItsOwnColliderBackToThePoolAfter) {
  const auto module = TwoPartModule();
  TransformSettings mirrored;
  mirrored.scale = Vec3(-1, 1, 1);
  TransformSettings turnedTwice;
  turnedTwice.scale = Vec3(-1, 1, -1);
  const OrientedModule plain(module, TransformSettings::Identity(), 0);
  const OrientedModule flipped(module, mirrored, 1);
  const OrientedModule turned(module, turnedTwice, 2);
  SavedWave wave(Vec3(3, 1, 1), 3);
  wave.dominos.push_back({&plain, nullptr, Vec3(0, 0, 0)});
  wave.dominos.push_back({&flipped, nullptr, Vec3(1, 0, 0)});
  wave.dominos.push_back({&turned, nullptr, Vec3(2, 0, 0)});

  const auto colliders = Make<IslandMeshColliders>();
  colliders->colliderMaterial = collider;
  const auto pool = Make<MeshPool>();
  Routine<GenInfo> building = colliders->Build(wave, nullptr, pool.Get());
  std::vector<GenInfo::Mode> modes;
  while (building.Step()) modes.push_back(building.Current().mode);
  // A record for each placed module, and a last one that ends the slice.
  EXPECT_EQ(modes.size(), 3u + 1);
  EXPECT_EQ(modes.back(), GenInfo::Mode::forceInterrupt);

  ASSERT_EQ(colliders->colliders.size(), 6u);
  EXPECT_THAT(colliders->colliders[0]->SharedMesh()->Triangles(), testing::ElementsAre(0, 1, 2));
  // Only a mirrored placement turns its triangles round, to face up again.
  EXPECT_THAT(colliders->colliders[2]->SharedMesh()->Triangles(), testing::ElementsAre(1, 0, 2));
  EXPECT_THAT(colliders->colliders[4]->SharedMesh()->Triangles(), testing::ElementsAre(0, 1, 2));
  EXPECT_EQ(colliders->colliders[2]->SharedMesh()->Vertices()[2],
            MultiplyPoint(wave.PlacementMatrix(wave.dominos[1]), Vec3(0.5f, 0, 0)));

  const std::vector<Ref<MeshCollider>> made = colliders->colliders;
  std::vector<Ref<Mesh>> meshes;
  for (const auto& each : made) meshes.push_back(each->SharedMesh());
  colliders->Release(pool.Get());
  EXPECT_TRUE(colliders->colliders.empty());
  for (const auto& each : made) EXPECT_FALSE(each->SharedMesh());
  // The pool hands the meshes out again, emptied.
  const Ref<Mesh> reused = pool->GetMesh();
  EXPECT_THAT(meshes, testing::Contains(reused));
  EXPECT_TRUE(reused->Vertices().empty());
}

}  // namespace
}  // namespace skerwind
