#include <gmock/gmock.h>

#include <functional>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/foundation/scene/layer_master.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/islandgen/beaches/beaches.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using Beach = Beaches::Beach;

/// Sand just below the water line, which is what beaches are made of.
constexpr float kSand = -0.05f;

/// A field of unit squares, `width` along x and `depth` along z, without the squares that `hole`
/// names; every border is a cliff unless `ground` says that land lies beyond it.
Ref<NavigationMesh> Shore(
    int width, int depth, std::function<bool(int, int)> hole = {},
    GroundProbe ground = [](Vec3, Vec3) { return false; }) {
  auto mesh = SceneObject::Create("Nav")->AddComponent<NavigationMesh>();
  std::vector<Vec3> positions;
  std::vector<int> indices;
  for (int i = 0; i <= width; ++i) {
    for (int j = 0; j <= depth; ++j) {
      positions.emplace_back(i, kSand + NavigationMesh::kAuthoredLift, j);
    }
  }
  const auto at = [depth](int i, int j) { return i * (depth + 1) + j; };
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < depth; ++j) {
      if (hole && hole(i, j)) continue;
      indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
      indices.insert(indices.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
    }
  }
  auto build = mesh->Setup(positions, indices, std::move(ground));
  while (build.Step()) EXPECT_FALSE(build.Current().IsBroken());
  return mesh;
}

/// A strip whose only beach is its side along z = 0; land lies beyond its other borders.
Ref<NavigationMesh> Strip(int length) {
  return Shore(length, 1, {}, [](Vec3 from, Vec3 to) { return !(from.z > to.z + 0.01f); });
}

class BeachesTest : public ::test::EngineTest {
 protected:
  /// Runs the processing step to its end and returns its records.
  std::vector<std::string> Process(Ref<NavigationMesh> mesh, float minimumBeach) {
    beaches = Make<Beaches>();
    std::vector<std::string> records;
    auto build = beaches->Build(mesh, minimumBeach, {});
    while (build.Step()) {
      const GenInfo& info = build.Current();
      records.push_back(std::string(info.Text()) + (info.IsBroken() ? " (broken)" : ""));
    }
    return records;
  }

  Ref<Beaches> beaches;
};

TEST_F(BeachesTest, AnOpenShoreIsOneBeachWithPositionsSpacedAlongIt) {
  struct Case {
    int length;
    float spacing;
    std::vector<float> distToEdge;
  };
  for (const Case& c : {Case{10, 3, {0, 3.3f, 3.4f, 0.1f}}, Case{2, 0.5f, {0, 0.5f, 1, 0.5f}},
                        Case{8, 4, {0, 4}}}) {
    SCOPED_TRACE(c.length);
    Process(Strip(c.length), 0);
    ASSERT_EQ(beaches->beaches.size(), 1u);
    const Beach& beach = *beaches->beaches.front();
    EXPECT_FALSE(beach.loop);
    EXPECT_FALSE(beach.puddle);
    EXPECT_NEAR(beach.length, static_cast<float>(c.length), 1e-4);
    EXPECT_EQ(beach.edges.size(), static_cast<size_t>(c.length));
    EXPECT_EQ(beach.verts.size(), beach.edges.size() + 1);
    const auto positions = beach.GetBeachPosList(c.spacing);
    ASSERT_EQ(positions.size(), c.distToEdge.size());
    for (size_t k = 0; k < positions.size(); ++k) {
      EXPECT_NEAR(positions[k].distToEdge, c.distToEdge[k], 1e-4);
      EXPECT_EQ(positions[k].randomOffset, 0);  // No village.
      EXPECT_NEAR(positions[k].navPos.Pos().z, 0, 1e-4);
      // Out over the edge, toward the sea.
      EXPECT_LT(positions[k].dir.z, 0);
    }
    // The chain runs edge to edge: each starts where the one before ends.
    for (size_t k = 1; k < beach.edges.size(); ++k) {
      EXPECT_EQ(beach.edges[k]->verts[0], beach.edges[k - 1]->verts[1]);
    }
  }
}

TEST_F(BeachesTest, AClosedBeachLacksItsClosingEdgeAndAPondIsAPuddle) {
  // A 3 x 3 field round a pond.
  Process(Shore(3, 3, [](int i, int j) { return i == 1 && j == 1; }), 0);
  ASSERT_EQ(beaches->beaches.size(), 2u);
  const Beach* coast = nullptr;
  const Beach* pond = nullptr;
  for (const auto& beach : beaches->beaches) (beach->edges.size() > 3 ? coast : pond) = beach.get();
  ASSERT_TRUE(coast && pond);

  EXPECT_TRUE(coast->loop);
  EXPECT_FALSE(coast->puddle);
  EXPECT_EQ(coast->edges.size(), 11u);
  EXPECT_NEAR(coast->length, 11, 1e-4);
  EXPECT_NE(coast->color, kBlack);

  EXPECT_TRUE(pond->loop);
  EXPECT_TRUE(pond->puddle);
  EXPECT_EQ(pond->edges.size(), 3u);
  EXPECT_EQ(pond->color, kBlack);
  EXPECT_NEAR(beaches->potentialLength, 14, 1e-4);

  // Only the coast lands boats, and every position on it is a whole loop from an end.
  const auto positions = beaches->GetBeachPositions(0.5f);
  EXPECT_EQ(positions.size(), 22u);
  for (const auto& p : positions) {
    EXPECT_EQ(p.beach, coast);
    EXPECT_NEAR(p.distToEdge, 11, 1e-4);
  }
  EXPECT_NEAR(beaches->beachLength, 11, 1e-4);
}

TEST_F(BeachesTest, TooLittleBeachBreaksTheIsland) {
  auto records = Process(Strip(4), 5);
  const auto broken = std::ranges::find(records, "Not enough potential beach! (broken)");
  ASSERT_NE(broken, records.end());
  EXPECT_EQ(std::find(records.begin(), broken, "Validating beach"), broken);

  // Enough in all, but the approach is blocked all along the shore.
  const auto wall = SceneObject::Create("Reef");
  wall->layer = LayerMaster::moduleLayer.Id();
  wall->transform->SetPosition({2, 0, -3});
  wall->AddComponent<BoxCollider>()->SetSize({20, 1, 0.5f});
  records = Process(Strip(4), 3);
  EXPECT_THAT(records, testing::Contains("Not enough beach! (broken)"));
  EXPECT_THAT(records, testing::Not(testing::Contains("Not enough potential beach! (broken)")));
  EXPECT_EQ(beaches->beachLength, 0);

  wall->SetActive(false);
  records = Process(Strip(4), 0);
  EXPECT_THAT(records, testing::Not(testing::Contains(testing::HasSubstr("broken"))));
  EXPECT_NEAR(beaches->beachLength, 4, 1e-4);  // Eight positions.
}

TEST_F(BeachesTest, ALandingIsBlockedOnlyByWhatStandsOutInItsApproach) {
  const auto mesh = Strip(4);
  const NavPos at(*mesh, {2, 0, 0}, false, 1);
  const Vec3 seaward{0, 0, -1};
  const auto rock = SceneObject::Create("Rock");
  rock->layer = LayerMaster::moduleLayer.Id();
  rock->AddComponent<BoxCollider>()->SetSize(Vec3(0.05f));
  for (const auto [distance, free] : {std::pair{0.1f, true}, {2.0f, false}, {50.0f, false}}) {
    rock->transform->SetPosition(at.WPos() + seaward * distance);
    EXPECT_EQ(Beaches::RadiusCheck(at, seaward, 0.1f), free) << distance;
  }
}

TEST_F(BeachesTest, LandingsNearAHouseAreShiftedLeast) {
  // A house whose rim runs from x = 3 to 4 beside a beach 10 long, with landings from 2.5 to 10.
  // The offset falls from 1 at a walk of 1 from the rim to 0 at a walk of 2.
  const Ref<NavigationMesh> mesh = Strip(10);
  Process(mesh, 0);
  ASSERT_EQ(beaches->beaches.size(), 1u);
  std::vector<int> rim;
  for (const Vec3& corner : {Vec3(3, 0, 0), Vec3(3, 0, 1), Vec3(4, 0, 0), Vec3(4, 0, 1)}) {
    rim.push_back(mesh->GetClosestVert(corner)->index);
  }
  const Ref<House> house = Make<House>();
  house->distanceField = std::make_shared<DistanceField>(*mesh, rim, "house");
  const Ref<Village> village = Make<Village>();
  village->houses = {house};
  auto positions = beaches->beaches.front()->GetBeachPosList(2.5f, village.Get());
  ASSERT_EQ(positions.size(), 4u);
  std::ranges::sort(positions, {}, [](const Beach::Pos& p) { return p.navPos.Pos().x; });
  const float walk = village->SampleDistanceToHouse(positions[1].navPos);
  ASSERT_GT(walk, 1) << "at x = 5";
  ASSERT_LT(walk, 2);
  const float offsets[] = {1, 2 - walk, 0, 0};
  for (size_t k = 0; k < positions.size(); ++k) {
    EXPECT_NEAR(positions[k].randomOffset, offsets[k], 1e-5f) << positions[k].navPos.Pos().x;
  }
}

}  // namespace
}  // namespace skerwind
