/*
 * Small hand-made waves of flat modules go through NavigationManager, from gathering triangles to
 * the finished navigation mesh. A wave lists oriented modules with their positions; Gather turns
 * their walkable parts into one list of points and indices, and Build runs in steps whose modes
 * tell whether the island was accepted. Nudge, which shifts points by a site's offset, is tried on
 * its own.
 */
#include "game/navigation/mesh/navigation_manager.h"

#include <gmock/gmock.h>

#include "engine/core/scene_object.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/oriented_module.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "nav_fixtures.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

class NavigationManagerTest : public ::test::EngineTest {
 protected:
  /// A one-cell module whose walkable part is a flat square at the authored height, and a second
  /// part drawn with another material.
  Ref<Module> FlatModule() {
    const auto module = Make<Module>();
    // Both parts have the same shape, so only the material can decide which one is gathered.
    for (const Ref<Material>& material : {walkable, CreateAsset<Material>()}) {
      const auto part = SceneObject::Create("Part", module->transform);
      const auto filter = part->AddComponent<MeshFilter>();
      part->AddComponent<MeshRenderer>()->SetMaterial(material);
      filter->mesh = CreateAsset<Mesh>();
      const float y = NavigationMesh::kAuthoredLift;
      const std::vector<Vec3> corners{
          {-0.5f, y, -0.5f}, {-0.5f, y, 0.5f}, {0.5f, y, -0.5f}, {0.5f, y, 0.5f}};
      filter->mesh->SetVertices(corners);
      filter->mesh->SetTriangles(std::vector<int>{0, 1, 2, 1, 3, 2});
      module->meshFilters.push_back(filter);
    }
    return module;
  }

  Ref<Material> walkable = CreateAsset<Material>();
};

TEST_F(NavigationManagerTest, GathersOnlyWalkablePartsAndKeepsMirroredOnesFacingUp) {
  const auto manager = Make<NavigationManager>();
  manager->navMaterial = walkable;
  manager->navigationMesh = manager->sceneObject->AddComponent<NavigationMesh>();
  const auto module = FlatModule();
  TransformSettings mirrored;
  // A negative scale on one axis reverses the winding, and the triangles would face down if their
  // corners kept their order.
  mirrored.scale = Vec3(-1, 1, 1);
  const OrientedModule plain(module, TransformSettings::Identity(), 0);
  const OrientedModule flipped(module, mirrored, 1);
  SavedWave wave(Vec3(2, 1, 1), 2);
  wave.dominos.push_back({&plain, nullptr, Vec3(0, 0, 0)});
  wave.dominos.push_back({&flipped, nullptr, Vec3(1, 0, 0)});

  std::vector<Vec3> positions;
  std::vector<int> indices;
  manager->Gather(wave, positions, indices);
  // Two modules give four corners and two triangles each from their walkable part; counting the
  // other part would double both sizes.
  ASSERT_EQ(positions.size(), 8u);
  ASSERT_EQ(indices.size(), 12u);
  // It is 5 and not 4 because the mirrored triangle now starts from its corner 1, which shows the
  // reversed winding.
  EXPECT_EQ(indices[6], 5);  // The second part's indices start after the first's vertices.

  auto process =
      manager->Build(wave, {.size = Vec3(2, 1, 1), .minimumBeach = 0, .groundProbe = NoGround});
  std::vector<GenInfo::Mode> modes;
  while (process.Step()) modes.push_back(process.Current().mode);
  EXPECT_THAT(modes, testing::Not(testing::Contains(GenInfo::Mode::broken)));
  EXPECT_EQ(modes.back(), GenInfo::Mode::forceInterrupt);
  // The squares lie side by side and share an edge, so they form one piece and no triangle is left
  // unreached.
  EXPECT_EQ(manager->navigationMesh->triCount, 4);
  for (const Tri* tri : manager->navigationMesh->tris) EXPECT_GT(tri->Up().y, 0.99f);
  EXPECT_TRUE(manager->unreachedTris.empty());
}

TEST_F(NavigationManagerTest, RejectsAnIslandWithTooLittleBeach) {
  const auto manager = Make<NavigationManager>();
  manager->navMaterial = walkable;
  manager->navigationMesh = manager->sceneObject->AddComponent<NavigationMesh>();
  const OrientedModule plain(FlatModule(), TransformSettings::Identity(), 0);
  SavedWave wave(Vec3(1, 1, 1), 1);
  wave.dominos.push_back({&plain, nullptr, Vec3(0)});
  // Flat ground ends above the beach line, so none of its border counts.
  auto process =
      manager->Build(wave, {.size = Vec3(1, 1, 1), .minimumBeach = 0.5f, .groundProbe = NoGround});
  // The modes are collected to the end because the refusal is reported as a step's mode, not as a
  // return value.
  std::vector<GenInfo::Mode> modes;
  while (process.Step()) modes.push_back(process.Current().mode);
  EXPECT_THAT(modes, testing::Contains(GenInfo::Mode::broken));
}

TEST_F(NavigationManagerTest, KeepsGridVerticesInPlaceAndRaisesLowOnes) {
  NavigationManager::Site site{.size = Vec3(6, 1, 6),
                               .posOffset = [](Vec3) { return Vec3(0.1f, -1, 0.1f); }};
  // The first two points lie at and 0.02 from the site's edge at x = -3, and keep their x. The
  // third is half a unit in and takes the full offset, -2.5 + 0.1 = -2.4.
  std::vector<Vec3> points{{-3, 0.5f, 0}, {-2.98f, 0.5f, 0}, {-2.5f, 0.5f, 0}};
  NavigationManager::Nudge(points, site);
  // The offset would take the height to 0.5 - 1 = -0.5, so it is raised to the lowest allowed,
  // even for a point held in place sideways.
  EXPECT_EQ(points[0], Vec3(-3, NavigationManager::kLowestVertex, 0));
  EXPECT_EQ(points[1].x, -2.98f);
  EXPECT_FLOAT_EQ(points[2].x, -2.4f);
}

}  // namespace
}  // namespace skerwind::test
