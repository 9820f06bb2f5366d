/*
 * Plants forests on small hand-built navigation meshes and checks where trees grow, how many there
 * are and how the shoots move before they become trees. Most tests follow one path: a grid of
 * triangles goes through NavigationMesh::Setup, Definition supplies tree templates, and either
 * PlantForest runs to its end or a Forest is given its shoots by hand. Setup and planting are
 * routines, so they do their work only while stepped or finished. The fixture gathers the vertices
 * that a mesh build discards, because the planter takes them as a separate input.
 */
#include <gmock/gmock.h>

#include "engine/core/scene_object.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/gfx/texture.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/forest/forest_def.h"
#include "game/islandgen/forest/forest_planter.h"
#include "game/islandgen/forest/tree_planters.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/sprites/sprite_merger.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// Squares of `step` from `origin`, two upward triangles each, at the authored height.
void AddFlatGrid(std::vector<Vec3>& positions, std::vector<int>& indices, Vec3 origin, int side,
                 float step) {
  // Indices count from the vertices already present, so several grids can share one pair of
  // arrays.
  const int first = static_cast<int>(positions.size());
  for (int i = 0; i <= side; ++i) {
    for (int j = 0; j <= side; ++j) {
      positions.push_back(origin + Vec3(static_cast<float>(i) * step, NavigationMesh::kAuthoredLift,
                                        static_cast<float>(j) * step));
    }
  }
  auto at = [&](int i, int j) { return first + i * (side + 1) + j; };
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
      indices.insert(indices.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
    }
  }
}

// Shared mesh and template builders. A grid of `side` squares spans side / 2 units, since
// BuildMesh uses squares of 0.5: 8 gives a field of 4 × 4.
class Forests : public test::EngineTest {
 protected:
  /// Builds the grids into one mesh; the build keeps only the largest and reports the rest.
  Ref<NavigationMesh> BuildMesh(const std::vector<std::pair<Vec3, int>>& grids) {
    std::vector<Vec3> positions;
    std::vector<int> indices;
    for (const auto& [origin, side] : grids) AddFlatGrid(positions, indices, origin, side, 0.5f);
    const auto mesh = Make<NavigationMesh>();
    // The listener has to be in place before the build is stepped, or the report of the discarded
    // triangles would be missed. Neighbouring triangles share corners, so each vertex is stored
    // once.
    mesh->onUnreacables.Add([this](const NavigationMesh::TriList& tris) {
      for (const Tri* tri : tris) {
        for (const Vert* corner : tri->verts) {
          if (std::ranges::find(unreached, corner) == unreached.end()) unreached.push_back(corner);
        }
      }
    });
    // The probe finds no ground beyond any border, so all borders are cliffs.
    auto build = mesh->Setup(positions, indices, [](Vec3, Vec3) { return false; });
    while (build.Step()) EXPECT_FALSE(build.Current().IsBroken());
    return mesh;
  }

  /// A definition with one template of each radius, drawn with `material`.
  Ref<ForestDef> Definition(std::string name, std::vector<float> radii, float density = 1,
                            Ref<Material> material = {}) {
    const auto def = Make<ForestDef>();
    def->sceneObject->SetName(std::move(name));
    def->baseDensity = density;
    // Both ends of the range are 1, so chance does not alter the radii that the tests count on.
    def->randomRadius = Vec2(1, 1);
    for (float radius : radii) {
      const auto tree = Make<Tree>(def->transform);
      tree->radius = radius;
      const auto renderer = tree->sceneObject->AddComponent<SpriteRenderer>();
      renderer->sprite = sprite;
      renderer->SetMaterial(material ? material : trees);
    }
    // Switched off after the templates are added, so they stay inactive themselves while copies
    // are made from them.
    def->sceneObject->SetActive(false);
    return def;
  }

  static float Area(const NavigationMesh& mesh) {
    float area = 0;
    for (const Tri* tri : mesh.tris) area += tri->Area();
    return area;
  }

  Ref<Sprite> sprite =
      Sprite::Create(PixelTexture::Create(8, 16, kWhite), {0, 0, 8, 16}, {0.5f, 0}, 32);
  Ref<Material> trees = Material::Create(Material::Shared("grass")->shader);
  // Plain pointers that own nothing, filled by the listener in BuildMesh. They add up over all the
  // meshes that a test builds.
  std::vector<const Vert*> unreached;
};

TEST_F(Forests, PlantsAboutAreaTimesDensityOverThreeAndAHalfRadiiSquared) {
  const struct {
    float radius, density;
  } cases[] = {{0.25f, 1}, {0.4f, 0.5f}, {0.15f, 2}};
  const auto mesh = BuildMesh({{Vec3(0), 8}});
  const std::vector<const Vert*> all(mesh->verts.begin(), mesh->verts.end());
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("radius {} density {}", c.radius, c.density));
    const auto def = Definition("Def", {c.radius}, c.density);
    const auto container = SceneObject::Create("Container");
    auto planting = ForestDef::PlantForest(all, container->transform, {def}, {});
    planting.Finish();
    // The field has an area of 16, so with 3.5 for the constant, radius 0.25 at density 1 gives 16
    // / (3.5 × 0.0625), about 73 trees. The expected number is seldom whole while the count always
    // is, hence the slack of 1.5.
    const float expected = Area(*mesh) * c.density / (ForestDef::kShootArea * c.radius * c.radius);
    const size_t planted = container->GetComponentsInChildren<Tree>(Inactive::Include).size();
    EXPECT_NEAR(static_cast<float>(planted), expected, 1.5f);
  }
}

TEST_F(Forests, TreesGrowOnlyOnTheDiscardedPieceAndGrassOnlyOnTheKeptOne) {
  // The large grid covers x from 0 to 4 and is kept; the small one covers 20 to 21 and is
  // discarded. The gap between them lets a vertex's x alone tell which piece it grew on.
  const auto mesh = BuildMesh({{Vec3(0), 8}, {Vec3(20, 0, 0), 2}});
  ASSERT_FALSE(unreached.empty());
  const auto grass = Definition("Grass", {0.1f}, 0.5f, Material::Create(trees->shader));
  const auto forest = Definition("Pines", {0.2f, 0.3f});
  // Winter has a material of its own, so if it grew on either piece it would show up as a further
  // merged mesh. Its months run from 11 over the turn of the year to 2, which leaves out the
  // middle of the year.
  const auto winter = Definition("Winter", {0.1f}, 1, Material::Create(trees->shader));
  winter->minMonth = 11;
  winter->maxMonth = 2;
  const auto planter = Make<ForestPlanter>();
  Make<SpriteMerger>(planter->transform);
  auto plant = planter->Plant(mesh, unreached, {grass, winter}, {forest, winter}, Year(0.5f));
  plant.Finish();

  const auto merged = planter->GetComponentsInChildren<SpriteMergerObject>();
  // Both pine templates share one material and one texture, so two radii still make a single mesh.
  // Grass comes first because it is planted first.
  ASSERT_EQ(merged.size(), 2u) << "one mesh for each material and texture; none for winter's";
  const auto& grassQuads = merged[0]->spriteMesh->vert;
  const auto& treeQuads = merged[1]->spriteMesh->vert;
  ASSERT_FALSE(grassQuads.empty());
  ASSERT_FALSE(treeQuads.empty());
  for (const Vec3& v : grassQuads) EXPECT_LT(v.x, 4.01f);
  for (const Vec3& v : treeQuads) EXPECT_GT(v.x, 19.99f);
  // The stamped copies need only be gone once a frame has run, not at the moment the routine
  // finishes.
  RunFrames();
  EXPECT_FALSE(planter->transform->Find("temp")) << "the stamped copies are gone";
}

TEST_F(Forests, AnIslandWithoutANavigationMeshStillHearsThatThePlanterIsDone) {
  const auto planter = Make<ForestPlanter>();
  Routine<GenInfo> entry = planter->OnIslandFirstEnter(Make<Island>());
  // The routine must yield exactly one labelled step and then end, even though there is nothing to
  // plant on.
  ASSERT_TRUE(entry.Step());
  EXPECT_EQ(entry.Current().Text(), "ForestPlanter");
  EXPECT_FALSE(entry.Step());
}

TEST_F(Forests, GrowsOnlyInItsMonths) {
  // Both end months are included. A first month later than the last wraps over the new year, so 10
  // to 2 allows 10, 11, 0, 1 and 2. Equal months mean the whole year, not a single month.
  const struct {
    int minMonth, maxMonth;
    std::vector<int> allowed;
  } cases[] = {{0, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
               {10, 2, {0, 1, 2, 10, 11}},
               {5, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
  const auto def = Make<ForestDef>();
  for (const auto& c : cases) {
    def->minMonth = c.minMonth;
    def->maxMonth = c.maxMonth;
    std::vector<int> allowed;
    for (int m = 0; m < kMonthsPerYear; ++m) {
      Year year;
      year.SetMonth(static_cast<Month>(m));
      if (def->GetAllowed(year)) allowed.push_back(m);
    }
    EXPECT_EQ(allowed, c.allowed) << c.minMonth << ".." << c.maxMonth;
  }
}

TEST_F(Forests, ModifiersFoldInOrderAndDensityNeverGoesBelowZero) {
  using Modifier = ForestDef::Modifier;
  // The last four numbers are an input range and the output range it maps to, so a noise of 0.5
  // adds 1 here.
  const Modifier addNoise{Modifier::Parameter::PerlinNoise, Modifier::Mode::Add, 0, 1, 0, 2};
  // Equal output ends make this a constant factor of 0.5, whatever the noise.
  const Modifier halve{
      Modifier::Parameter::PerlinNoise, Modifier::Mode::Multiply, 0, 1, 0.5f, 0.5f};
  const Modifier sink{Modifier::Parameter::PerlinNoise, Modifier::Mode::Add, 0, 1, -5, -5};
  const auto mesh = BuildMesh({{Vec3(0), 2}});
  const NavPos at = mesh->verts.front()->GetNavPos();
  const auto def = Make<ForestDef>();
  // Density starts at 1, and the order matters: (1 + 1) × 0.5 = 1, but 1 × 0.5 + 1 = 1.5. The sink
  // gives 1 - 5 = -4, which is raised to 0.
  const struct {
    std::vector<Modifier> modifiers;
    float density;
  } cases[] = {{{addNoise, halve}, 1.0f}, {{halve, addNoise}, 1.5f}, {{sink}, 0}};
  for (const auto& c : cases) {
    def->densityModifiers = c.modifiers;
    EXPECT_FLOAT_EQ(def->GetDensity(at, 0.5f, {}), c.density);
  }
  def->dominanceModifiers = {sink};
  EXPECT_FLOAT_EQ(def->GetDominance(at, 0.5f, {}), -4) << "dominance is not clamped";
}

TEST_F(Forests, PoolPicksTheNearestRadiusAndHasNoneWithoutTemplates) {
  const auto def = Definition("Def", {0.2f, 0.5f, 0.9f});
  TreePool& pool = def->GetTreePool();
  EXPECT_FLOAT_EQ(pool.minRadius, 0.2f);
  EXPECT_FLOAT_EQ(pool.maxRadius, 0.9f);
  const auto mesh = BuildMesh({{Vec3(0), 2}});
  ForestDef::Forest forest(*def, {}, {});
  Shoot shoot(mesh->verts.front()->GetNavPos(), forest);
  // 0.52 is no template's radius: it lies 0.02 from 0.5 and 0.32 from 0.2, so the pool has to
  // choose by distance.
  shoot.radius = 0.52f;
  EXPECT_FLOAT_EQ(pool.GetTree(shoot)->radius, 0.5f);

  const TreePool empty({});
  // With no templates the range is left inverted, so no radius can lie inside it, and asking for a
  // tree gives null.
  EXPECT_GT(empty.minRadius, empty.maxRadius);
  EXPECT_FALSE(empty.GetTree(shoot));
}

TEST_F(Forests, OverlappingShootsArePushedApartByTheirOverlap) {
  const auto def = Definition("Def", {0.5f});
  const auto mesh = BuildMesh({{Vec3(0), 8}});
  ForestDef::Forest forest(*def, {}, {});
  // Two radii of 0.5 touch at a gap of 1. At 0.5 they overlap by 0.5, and each moves a tenth of
  // that, 0.05, away from the other; beyond touching nothing pulls them together.
  const struct {
    float gap, move;
  } cases[] = {{1.0f, 0}, {0.5f, 0.05f}, {1.5f, 0}};
  for (const auto& c : cases) {
    Shoot a(NavPos(*mesh, Vec3(1, 0, 1), false, 1), forest);
    Shoot b(NavPos(*mesh, Vec3(1 + c.gap, 0, 1), false, 1), forest);
    a.radius = b.radius = 0.5f;
    Shoot::PushApart(a, b);
    EXPECT_NEAR(a.move.x, -c.move, 1e-5f) << "gap " << c.gap;
    EXPECT_NEAR(b.move.x, c.move, 1e-5f) << "gap " << c.gap;
  }
}

// The relaxation pushes only the pairs that a loop over all of them would, in the same order, so
// every move comes out the same to the bit, where the shoots crowd and where they are sparse.
TEST_F(Forests, PushingAllApartMatchesEveryPairInTurn) {
  const auto def = Definition("Def", {0.5f});
  const auto mesh = BuildMesh({{Vec3(0), 16}});
  ForestDef::Forest forest(*def, {}, {});
  RandomGenerator random(5);
  std::vector<Shoot> shoots;
  for (int i = 0; i < 300; ++i) {
    const float crowd = i < 100 ? 1.5f : 7;  // A third of them in one corner.
    const Vec3 at(0.5f + random.Range(0.0f, crowd), 0, 0.5f + random.Range(0.0f, crowd));
    shoots.emplace_back(NavPos(*mesh, at, false, 1), forest);
    shoots.back().radius = random.Range(0.05f, 0.4f);
  }
  // Copied before any push, so both ways start from the same positions and radii.
  std::vector<Shoot> expected = shoots;
  for (size_t i = 0; i < expected.size(); ++i) {
    for (size_t j = i + 1; j < expected.size(); ++j) Shoot::PushApart(expected[i], expected[j]);
  }
  // Pointers are taken only after the vector has stopped growing, since growth would move the
  // shoots and leave the pointers dangling.
  std::vector<Shoot*> all;
  for (Shoot& shoot : shoots) all.push_back(&shoot);
  Shoot::PushAllApart(all);
  int moved = 0;
  for (size_t i = 0; i < shoots.size(); ++i) {
    // Compared without tolerance: float sums depend on the order of adding, so even the right
    // pairs taken in another order could fail here.
    ASSERT_EQ(shoots[i].move, expected[i].move) << "shoot " << i;
    moved += shoots[i].move != Vec3(0);
  }
  // Guards the test itself: many shoots must be pushed, and some must stay untouched, or the
  // comparison would prove little.
  EXPECT_GT(moved, 100);
  EXPECT_LT(moved, 300);
}

/// Builds one mesh from a soup whose border is all wall, or all cliff.
Ref<NavigationMesh> Soup(std::vector<Vec3> positions, std::vector<int> indices, bool walls) {
  const auto mesh = SceneObject::Create("Mesh")->AddComponent<NavigationMesh>();
  // The probe's answer is the same for every border: ground beyond makes it a wall, none makes it
  // a cliff.
  auto build =
      mesh->Setup(std::move(positions), std::move(indices), [walls](Vec3, Vec3) { return walls; });
  while (build.Step()) EXPECT_FALSE(build.Current().IsBroken());
  return mesh;
}

TEST_F(Forests, ShootsDriftAsTheirDefinitionAsksAndKeepOffTheWalls) {
  // A square of 4 × 4; the shoot starts near its south side, where the border's pull reaches.
  const struct {
    bool walls;
    float toWall, toCliff, radius, startZ;
    float wallDistance, cliffDistance;  // after one pass
  } cases[] = {
      {true, 0.1f, 0, 0.1f, 0.3f, 0.2f, -1},  {true, -0.1f, 0, 0.1f, 0.3f, 0.4f, -1},
      {true, 0, 0, 0.5f, 0.3f, 0.4f, -1},  // pushed out to its radius and the gap
      {false, 0, 0.1f, 0.1f, 0.3f, -1, 0.2f}, {false, 0, -0.1f, 0.1f, 0.3f, -1, 0.4f},
      {false, 0, 0, 0.5f, 0.3f, -1, 0.3f},  // a cliff pushes nothing away
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("walls {} toWall {} toCliff {} radius {}", c.walls, c.toWall,
                             c.toCliff, c.radius));
    std::vector<Vec3> positions;
    std::vector<int> indices;
    AddFlatGrid(positions, indices, Vec3(0), 8, 0.5f);
    const auto mesh = Soup(positions, indices, c.walls);
    const auto def = Definition("Def", {c.radius});
    def->toWall = c.toWall;
    def->toCliff = c.toCliff;
    ForestDef::Forest forest(*def, {}, {});
    // A single shoot, put in by hand, has no neighbours to push it, so any movement comes from the
    // border.
    forest.shoots.emplace_back(NavPos(*mesh, Vec3(2, 0, c.startZ), false, 1), forest);
    forest.ShootDynamics();
    const NavPos& at = forest.shoots.front().navPos;
    if (c.wallDistance >= 0) EXPECT_NEAR(at.GetWallDistance(), c.wallDistance, 1e-3f);
    if (c.cliffDistance >= 0) EXPECT_NEAR(at.GetCliffDistance(), c.cliffDistance, 1e-3f);
    EXPECT_NEAR(at.Pos().x, 2, 1e-3f) << "straight to the nearest side";
  }
}

TEST_F(Forests, ShootsClimbWhenTheirDefinitionAsks) {
  // A slope rising toward +x.
  std::vector<Vec3> positions;
  std::vector<int> indices;
  AddFlatGrid(positions, indices, Vec3(0), 8, 0.5f);
  // The height rises by a quarter of x, and the edges are cliffs, which push nothing away.
  for (Vec3& p : positions) p.y += 0.25f * p.x;
  const auto mesh = Soup(positions, indices, false);
  for (const float upHill : {0.1f, -0.1f}) {
    const auto def = Definition("Def", {0.1f});
    def->upHill = upHill;
    ForestDef::Forest forest(*def, {}, {});
    forest.shoots.emplace_back(NavPos(*mesh, Vec3(2, 0, 2), false, 1), forest);
    forest.ShootDynamics();
    // The drift is measured along the ground plan: 0.1 takes x from 2 to 2.1, and a negative value
    // goes downhill to 1.9.
    EXPECT_NEAR(forest.shoots.front().navPos.Pos().x, 2 + upHill, 1e-3f) << upHill;
  }
}

TEST_F(Forests, NothingGrowsOnRoadsOrSlopesThatItsDefinitionForbids) {
  // A lone triangle is a road: every edge of it is a border. A slope of 1 has a normal of height
  // 0.71.
  const auto road = Soup({{0, 0.09f, 0}, {0, 0.09f, 3}, {3, 0.09f, 0}}, {0, 1, 2}, true);
  std::vector<Vec3> positions;
  std::vector<int> indices;
  AddFlatGrid(positions, indices, Vec3(0), 6, 0.5f);
  for (Vec3& p : positions) p.y += p.x;
  const auto slope = Soup(positions, indices, true);
  // Each rule is tested while the other is satisfied: the road is level and passes any minY, so
  // onPaths decides, and on the slope 0.71 passes 0.7 but not 0.8. The last row shows that a slope
  // with inner edges is no road.
  const struct {
    Ref<NavigationMesh> mesh;
    bool onPaths;
    float minY;
    bool grows;
  } cases[] = {{road, true, 0.8f, true},
               {road, false, 0.8f, false},
               {slope, true, 0.7f, true},
               {slope, true, 0.8f, false},
               {slope, false, 0.7f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(
        fmt::format("{} onPaths {} minY {}", c.mesh == road ? "road" : "slope", c.onPaths, c.minY));
    // Small trees at double density would give dozens on either mesh, so an empty container means
    // that growth was forbidden, not that chance left it bare.
    const auto def = Definition("Def", {0.2f}, 2);
    def->onPaths = c.onPaths;
    def->minY = c.minY;
    const std::vector<const Vert*> all(c.mesh->verts.begin(), c.mesh->verts.end());
    const auto container = SceneObject::Create("Container");
    ForestDef::PlantForest(all, container->transform, {def}, {}).Finish();
    EXPECT_EQ(container->GetComponentsInChildren<Tree>(Inactive::Include).empty(), !c.grows);
  }
}

TEST_F(Forests, TreeShadeBoxStartsAtTheFootOrLiftedByBottomMul) {
  const auto tree = Make<Tree>();
  tree->transform->SetPosition(Vec3(2, 1, 3));
  const auto ao = tree->sceneObject->AddComponent<TreeAo>();
  // The box reaches 1 to each side of the tree and 2 above its foot at height 1. A bottomMul of
  // 0.5 raises the bottom by half that height, to 2, and the top stays at 3.
  const struct {
    float bottomMul;
    Vec3 min, max;
  } cases[] = {{0, {1, 1, 2}, {3, 3, 4}}, {0.5f, {1, 2, 2}, {3, 3, 4}}};
  for (const auto& c : cases) {
    ao->bottomMul = c.bottomMul;
    const Bounds box = ao->GetBounds(*tree);
    EXPECT_EQ(box.Min(), c.min) << c.bottomMul;
    EXPECT_EQ(box.Max(), c.max) << c.bottomMul;
  }
}

TEST_F(Forests, ShadeTurnsAwayFromANearBorderAndAlwaysLiesOnTheGround) {
  const auto mesh = BuildMesh({{Vec3(0), 4}});
  const auto def = Definition("Def", {0.5f});
  ForestDef::Forest forest(*def, {}, {});
  const auto tree = Make<Tree>();
  // The field is 2 × 2, so its middle is 1 from every border, outside the shoot's radius of 0.5,
  // while x 0.25 is well within it.
  const struct {
    Vec3 at;
    bool turns;
  } cases[] = {{{1, 0, 1}, false}, {{0.25f, 0, 1}, true}};
  for (const auto& c : cases) {
    const auto shade = Make<TreeShadow>(tree->transform);
    // The sprite must be on the object before OnTreePlanted, which hands it the shoot's place on
    // the mesh, whether the shade turns or not.
    const auto sprite = shade->sceneObject->AddComponent<MergeableSprite>();
    Shoot shoot(NavPos(*mesh, c.at, false, 1), forest);
    shoot.radius = 0.5f;
    shade->OnTreePlanted(tree, shoot, kUp);
    EXPECT_EQ(!Same(shade->transform->Rotation(), kNoRotation), c.turns) << c.at.x;
    EXPECT_TRUE(sprite->navPos == shoot.navPos);
  }
}

}  // namespace
}  // namespace skerwind
