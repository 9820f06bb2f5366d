#include <gmock/gmock.h>

#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/line_batch.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/fields/flow_field.h"
#include "game/navigation/fields/flow_updater.h"
#include "game/navigation/fields/flow_visualizer.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/nav_pos.h"
#include "nav_fixtures.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

using namespace triflow;

/// Notes, as the navigation object is destroyed, whether a presence worker still runs.
struct TeardownProbe : Component {
  REFLECT(TeardownProbe, Component);
  void OnDestroy() override { workerRanAtMeshDestroy = field && field->ThreadActive(); }
  Ref<TriFlowBehaviour> field;
  static inline bool workerRanAtMeshDestroy = false;
};
DECLARE(TeardownProbe) {}

class FieldsTest : public ::test::EngineTest {
 protected:
  /// A strip of 6 x 1 unit squares along x: the far end is 6 away.
  Ref<NavigationMesh> Strip(int length = 6) {
    auto mesh = Make<NavigationMesh>();
    Soup soup;
    soup.AddGrid({0, 0, 0}, length, 1, 1);
    EXPECT_TRUE(Build(*mesh, soup, {}));
    return mesh;
  }
};

TEST_F(FieldsTest, DistanceFieldMeasuresWalkingDistanceWithDearerBorders) {
  const auto mesh = Strip();
  const Vert* seed = mesh->GetClosestVert({0, 0, 0});
  const DistanceField field(*mesh, seed->index, "NavSpot");
  EXPECT_EQ(field.GetDistance(seed), 0);
  EXPECT_EQ(field.GetDirection(seed), Vec3(0));
  // Every edge of a one-square strip lies on its border except the diagonals, which are inner.
  const Vert* far = mesh->GetClosestVert({6, 0, 0});
  EXPECT_NEAR(field.GetDistance(far), 6 * 1.2f, 1e-4);
  const Vert* near = mesh->GetClosestVert({0, 0, 1});
  EXPECT_NEAR(field.GetDistance(near), 1.2f, 1e-5);
  // Below one unit away, the direction's length is the distance.
  EXPECT_NEAR(Length(field.GetDirection(mesh->GetClosestVert({1, 0, 0}))), 1, 1e-5);
  // It points back along the strip.
  EXPECT_LT(field.GetDirection(far).x, 0);

  const NavPos middle(*mesh, {3.5f, 0, 0.5f}, false, 1);
  Vec3 dir;
  float dist;
  field.Sample(middle, dir, dist);
  EXPECT_NEAR(dist, field.SampleDistance(middle), 1e-5);
  EXPECT_GT(dist, 3);
  EXPECT_LT(dir.x, 0);

  const auto other = Strip();
  EXPECT_EQ(field.SampleDistance(NavPos(other->tris[0])), DistanceField::kElsewhere);
  EXPECT_EQ(field.SampleDirection(NavPos(other->tris[0])), Vec3(0));
}

TEST_F(FieldsTest, AFreshFlowFieldIsFarAndEmptyEverywhere) {
  const auto mesh = Strip();
  const FlowField field(*mesh);
  const NavPos p(mesh->tris[3]);
  EXPECT_EQ(field.SampleAmount(p), 0);
  EXPECT_EQ(field.SampleDistance(p), FlowField::kMaxDistance);
  EXPECT_FALSE(field.SampleData(p).Valid());
  EXPECT_EQ(field.SampleData(p).distance, kNavFar);
  const auto other = Strip();
  EXPECT_EQ(field.SampleDistance(NavPos(other->tris[0])), FlowField::kMaxDistance);
}

TEST_F(FieldsTest, TheClosestContentKeepsTheLowerCornerOnATieAndNeverTakesANaN) {
  const auto mesh = Strip();
  FlowField field(*mesh);
  const Tri* tri = mesh->tris[2];
  // A point whose squared reaches are exact in floats, so that equal scores really tie.
  const NavPos p(
      tri, 0.5f * tri->verts[0]->pos + 0.25f * tri->verts[1]->pos + 0.25f * tri->verts[2]->pos);
  ASSERT_EQ(p.GetTri(), tri);
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // Each corner's distance is chosen so that its score, distance plus squared reach, is `score`.
  const struct {
    std::array<float, 3> score;
    float corner;  // the winner, 0 to 2
  } cases[] = {
      {{5, 5, 5}, 0},       {{7, 5, 5}, 1},   {{nan, 6, 6}, 1}, {{6, nan, 4}, 2},
      {{nan, nan, nan}, 0}, {{3, nan, 3}, 0}, {{9, 8, 2}, 2},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) {
      Content& content = field.flowContents[tri->verts[i]->index];
      content.distance = c.score[i] - SqrDistance(tri->verts[i]->pos, p.Pos());
      content.direction = Vec3(static_cast<float>(i), 0, 0);
    }
    EXPECT_EQ(field.GetClosestFlowContent(p).direction.x, c.corner)
        << c.score[0] << " " << c.score[1] << " " << c.score[2];
  }
}

TEST_F(FieldsTest, NewsOfAnEntitySpreadsOneEdgePerStep) {
  const auto mesh = Strip();
  Updater updater(*mesh, "test", Color(1, 1, 1, 1));
  const Vert* corner = mesh->GetClosestVert({0, 0, 0});
  const Data unit({}, NavPos(corner), false, true, 0, 1);
  const std::vector<Addition> reports{Addition(unit)};
  const Vert* far = mesh->GetClosestVert({6, 0, 1});
  for (int step = 1; step <= 12; ++step) {
    updater.SetPendingAdditions(reports, 1);
    updater.Update();
    if (step == 1) {
      EXPECT_EQ(updater.flowField.SampleDistance(corner), 0);
      EXPECT_EQ(updater.flowField.flowContents[corner->index].amount, FlowField::kScale);
    }
    if (step < 6) EXPECT_EQ(updater.flowField.SampleDistance(far), FlowField::kMaxDistance);
  }
  EXPECT_LT(updater.flowField.SampleDistance(far), 8);
  EXPECT_GT(updater.flowField.SampleDistance(far), 6);

  // Without reports the amount decays.
  updater.SetPendingAdditions(reports, 0);
  updater.Update();
  EXPECT_NEAR(updater.flowField.flowContents[corner->index].amount, FlowField::kScale * 0.96f, 1);
}

TEST_F(FieldsTest, ReportsTakenBySwapAreTheFirstOnesOnly) {
  const auto mesh = Strip();
  Updater updater(*mesh, "test", Color(1, 1, 1, 1));
  const Vert* corner = mesh->GetClosestVert({0, 0, 0});
  const Vert* far = mesh->GetClosestVert({6, 0, 1});
  // The second report is left over from an earlier frame, past the count written in this one.
  std::vector<Addition> written{Addition(Data({}, NavPos(corner), false, true, 0, 1)),
                                Addition(Data({}, NavPos(far), false, true, 0, 1))};
  updater.TakePendingAdditions(written, 1);
  EXPECT_TRUE(written.empty());  // The worker's room, which held nothing yet.
  updater.Update();
  EXPECT_EQ(updater.flowField.SampleDistance(corner), 0);
  EXPECT_EQ(updater.flowField.SampleDistance(far), FlowField::kMaxDistance);

  // The room handed back is the one taken before; a frame without reports hands over none.
  updater.TakePendingAdditions(written, 0);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].data.navPos.GetTri(), NavPos(corner).GetTri());
  EXPECT_TRUE(updater.pendingAdditions.empty());
}

TEST_F(FieldsTest, TheHandedBackFieldIsTheOneTheLastStepLeft) {
  const auto mesh = Strip();
  Updater updater(*mesh, "test", Color(1, 1, 1, 1));
  FlowField results(*mesh);
  const Vert* corner = mesh->GetClosestVert({0, 0, 0});
  const Vert* far = mesh->GetClosestVert({6, 0, 1});
  const std::vector<Addition> reports{Addition(Data({}, NavPos(corner), false, true, 0, 1))};
  for (int step = 1; step <= 8; ++step) {
    SCOPED_TRACE(step);
    updater.SetPendingAdditions(reports, 1);
    updater.Update();
    updater.ExtractResults(results);
    // Everything a sample or the debug lines read, at every vertex.
    for (size_t i = 0; i < results.flowContents.size(); ++i) {
      const Content& got = results.flowContents[i];
      const Content& want = updater.flowField.flowContents[i];
      EXPECT_EQ(got.distance, want.distance) << i;
      EXPECT_EQ(got.amount, want.amount) << i;
      EXPECT_EQ(got.occupied, want.occupied) << i;
      EXPECT_EQ(got.direction, want.direction) << i;
      EXPECT_EQ(got.inVector, want.inVector) << i;
      EXPECT_EQ(got.data.navPos.GetTri(), want.data.navPos.GetTri()) << i;
      EXPECT_EQ(got.data.distance, want.data.distance) << i;
      EXPECT_EQ(got.data.hittable, want.data.hittable) << i;
    }
  }
  EXPECT_LT(results.SampleDistance(far), FlowField::kMaxDistance);
  // Taken twice without a step between, and after a clear, it is still the worker's own.
  updater.ExtractResults(results);
  EXPECT_EQ(results.SampleDistance(far), updater.flowField.SampleDistance(far));
  updater.Update();
  updater.Clear();
  updater.ExtractResults(results);
  EXPECT_EQ(results.SampleDistance(corner), FlowField::kMaxDistance);
  EXPECT_EQ(results.SampleDistance(far), FlowField::kMaxDistance);
}

TEST_F(FieldsTest, TheWorkerPublishesEachStepAFrameLater) {
  const auto mesh = Strip();
  const auto behaviour = Make<TriFlowBehaviour>();
  behaviour->enemyHasAgents = [] { return true; };
  bool computing = false;
  behaviour->onComputing = [&computing](bool on) { computing = on; };
  behaviour->OnIslandFirstEnter(*mesh);
  behaviour->OnIslandPlay();
  EXPECT_TRUE(behaviour->ThreadActive());

  const Vert* corner = mesh->GetClosestVert({0, 0, 0});
  for (int frame = 0; frame < 20; ++frame) {
    behaviour->AddPending(Data({}, NavPos(corner), false, true, 0, 1));
    behaviour->EndOfFrame();
  }
  EXPECT_TRUE(computing);
  // Island generation waits while the field is computed.
  EXPECT_THAT(IslandGenerator::buildBlockers, testing::Contains(behaviour.Get()));
  EXPECT_THAT(IslandGenerator::threadBlockers, testing::Contains(behaviour.Get()));
  EXPECT_LT(behaviour->flowField->SampleDistance(mesh->GetClosestVert({6, 0, 1})), 8);

  // A frame without reports clears both fields and lets generation go on.
  behaviour->EndOfFrame();
  EXPECT_FALSE(computing);
  EXPECT_TRUE(IslandGenerator::buildBlockers.empty());
  EXPECT_TRUE(IslandGenerator::threadBlockers.empty());
  EXPECT_EQ(behaviour->flowField->SampleDistance(corner), FlowField::kMaxDistance);

  behaviour->OnIslandWipe();
  EXPECT_FALSE(behaviour->ThreadActive());
  // Played again, a fresh worker starts.
  behaviour->OnIslandPlay();
  EXPECT_TRUE(behaviour->ThreadActive());
  behaviour->AddPending(Data({}, NavPos(corner), false, true, 0, 1));
  behaviour->EndOfFrame();
  behaviour->AddPending(Data({}, NavPos(corner), false, true, 0, 1));
  behaviour->EndOfFrame();
  behaviour->OnIslandWipe();
  EXPECT_FALSE(behaviour->ThreadActive());
  EXPECT_TRUE(IslandGenerator::buildBlockers.empty());
}

TEST_F(FieldsTest, DrawsIsolinesOnlyWhereDistancesAreKnownAndOnlyWhenAsked) {
  const auto mesh = Strip();
  const auto behaviour = Make<TriFlowBehaviour>();
  behaviour->OnIslandFirstEnter(*mesh);
  LineBatch lines;
  TriFlowBehaviour::debugDraw = true;
  behaviour->GLDraw(lines);
  EXPECT_EQ(lines.Lines().VertexCount(), 0);  // Every corner unreached: nothing to draw.

  Updater updater(*mesh, "test", Color(1, 1, 1, 1));
  const std::vector<Addition> reports{
      Addition(Data({}, NavPos(mesh->GetClosestVert({0, 0, 0})), false, true, 0, 1))};
  for (int step = 0; step < 10; ++step) {
    updater.SetPendingAdditions(reports, 1);
    updater.Update();
  }
  updater.ExtractResults(*behaviour->flowField);
  behaviour->GLDraw(lines);
  EXPECT_GT(lines.Lines().VertexCount(), 0);
  lines.Clear();
  TriFlowBehaviour::debugDraw = false;
  behaviour->GLDraw(lines);
  EXPECT_EQ(lines.Lines().VertexCount(), 0);
}

TEST_F(FieldsTest, TheVisualiserShowsTheMeshItIsGiven) {
  const auto mesh = Strip(2);
  const auto object = SceneObject::Create("Visualiser");
  object->AddComponent<MeshFilter>();
  const auto visualiser = object->AddComponent<TriFlowVisualizer>();
  visualiser->Show(mesh);
  EXPECT_EQ(visualiser->Mf()->mesh->VertexCount(), mesh->vertCount);
  EXPECT_EQ(visualiser->mesh->Triangles().size(), static_cast<size_t>(mesh->triCount) * 3);
}

TEST_F(FieldsTest, NearbyEntitiesAreMeasuredStraightAndFarOnesByTheBlend) {
  const auto mesh = Strip();
  Updater updater(*mesh, "test", Color(1, 1, 1, 1));
  const NavPos unit(*mesh, {0.3f, 0, 0.3f}, false, 1);
  struct Unit : Component, ITriFlowObject {};
  const Ref<ITriFlowObject> entity = Make<Unit>().Get();
  const std::vector<Addition> reports{Addition(Data(entity, unit, true, true, 0.5f, 1))};
  for (int step = 0; step < 12; ++step) {
    updater.SetPendingAdditions(reports, 1);
    updater.Update();
  }
  const FlowField& field = updater.flowField;
  // In the entity's own triangle: straight distance plus its offset.
  const NavPos here(unit.GetTri(), Vec3(0.2f, 0, 0.2f));
  float dist = 0;
  Vec3 dir(0);
  Data data;
  field.SampleFullData(here, dist, dir, data);
  EXPECT_TRUE(data.dangerous);
  EXPECT_TRUE(data.Valid());
  EXPECT_NEAR(field.SampleDistance(here), 0.5f + Distance(here.Pos(), unit.Pos()), 1e-5);
  // The first sample counts the offset of the record passed in, which was none; the next one,
  // given the record the first returned, is right.
  field.SampleFullData(here, dist, dir, data);
  EXPECT_NEAR(dist, field.SampleDistance(here), 1e-5);
  // Far down the strip, the blend of the corners, and the way leads back.
  const NavPos far(*mesh, {5.5f, 0, 0.5f}, false, 1);
  field.SampleFullData(far, dist, dir, data);
  EXPECT_GT(dist, 5);
  EXPECT_LT(dir.x, 0);
  EXPECT_LT(field.SampleDirection(far).x, 0);
  EXPECT_EQ(field.SampleAmount(far), 0);
  EXPECT_GT(field.SampleAmount(unit), 0.5f);
}

TEST_F(FieldsTest, ReportsWaitUntilTheIslandIsPlayed) {
  const auto mesh = Strip();
  const auto behaviour = Make<TriFlowBehaviour>();
  bool playing = false;
  behaviour->enemyHasAgents = [] { return true; };
  behaviour->islandPlaying = [&playing] { return playing; };
  behaviour->OnIslandFirstEnter(*mesh);
  behaviour->OnIslandPlay();
  const Vert* corner = mesh->GetClosestVert({0, 0, 0});
  behaviour->AddPending(Data({}, NavPos(corner), false, true, 0, 1));
  behaviour->EndOfFrame();
  EXPECT_EQ(behaviour->numPendingAdditions, 1);
  playing = true;
  behaviour->EndOfFrame();  // Hands the report over; the worker computes it meanwhile.
  EXPECT_EQ(behaviour->numPendingAdditions, 0);
  behaviour->AddPending(Data({}, NavPos(corner), false, true, 0, 1));
  behaviour->EndOfFrame();  // Publishes that step.
  EXPECT_EQ(behaviour->flowField->SampleDistance(corner), 0);
  behaviour->OnIslandWipe();
}

TEST_F(FieldsTest, AFailedStepIsLoggedAndTheFieldGoesOn) {
  const auto mesh = Strip(1);
  const auto larger = Strip(6);
  const auto behaviour = Make<TriFlowBehaviour>();
  behaviour->enemyHasAgents = [] { return true; };
  behaviour->OnIslandFirstEnter(*mesh);
  behaviour->OnIslandPlay();
  // A report from a mesh with more vertices than this field has.
  behaviour->AddPending(Data({}, NavPos(larger->verts.back()), false, true, 0, 1));
  behaviour->EndOfFrame();
  behaviour->AddPending(Data({}, NavPos(mesh->verts[0]), false, true, 0, 1));
  behaviour->EndOfFrame();  // Would wait for ever if the failed step had not signalled.
  behaviour->AddPending(Data({}, NavPos(mesh->verts[0]), false, true, 0, 1));
  behaviour->EndOfFrame();
  EXPECT_EQ(behaviour->flowField->SampleDistance(mesh->verts[0]), 0);
  behaviour->OnIslandWipe();
  EXPECT_FALSE(behaviour->ThreadActive());
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(FieldsTest, TearingDownAPlayedIslandEndsTheWorkerBeforeTheMeshGoes) {
  // As on the island: the navigation object comes before the faction's presence object.
  const auto root = SceneObject::Create("Island");
  const auto navigation = SceneObject::Create("Navigation", root->transform);
  const auto mesh = navigation->AddComponent<NavigationMesh>();
  const auto probe = navigation->AddComponent<TeardownProbe>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 40, 40, 0.5f);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  const auto presence = SceneObject::Create("Presence", root->transform);
  const auto behaviour = presence->AddComponent<TriFlowBehaviour>();
  probe->field = behaviour;
  behaviour->enemyHasAgents = [] { return true; };
  behaviour->OnIslandFirstEnter(*mesh);
  behaviour->OnIslandPlay();
  const auto report = [&] {
    for (const Vert* v : {mesh->verts[0], mesh->verts[500], mesh->verts[1600]}) {
      behaviour->AddPending(Data({}, NavPos(v), false, true, 0, 1));
    }
  };

  // Switched off mid-level the worker ends, and it comes back with the field.
  report();
  behaviour->EndOfFrame();
  presence->SetActive(false);
  EXPECT_FALSE(behaviour->ThreadActive());
  presence->SetActive(true);
  EXPECT_TRUE(behaviour->ThreadActive());
  for (int frame = 0; frame < 3; ++frame) {
    report();
    behaviour->EndOfFrame();
  }
  EXPECT_EQ(behaviour->flowField->SampleDistance(mesh->verts[0]), 0);

  // Left with a step in hand and no wipe, as when the game is closed mid-battle.
  report();
  behaviour->EndOfFrame();
  TeardownProbe::workerRanAtMeshDestroy = true;
  engine::DestroyNow(root);
  EXPECT_FALSE(TeardownProbe::workerRanAtMeshDestroy);
}

TEST_F(FieldsTest, DirectionsAtAHoleCornerLeanOffTheNearerEdge) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 6, 6, 1);
  // A hole over x and z from 2 to 3: the square (2, 2).
  soup.indices.erase(soup.indices.begin() + 84, soup.indices.begin() + 90);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  const Vert* corner = mesh->GetClosestVert({2, 0, 2});
  ASSERT_TRUE(corner->border);
  // Seen from beyond the hole the way lies across it. With the nearer neighbour along the hole's
  // lower edge, the way leans a little off that edge, back into the ground.
  const DistanceField along(*mesh, mesh->GetClosestVert({5, 0, 3})->index, "test");
  EXPECT_LT(along.GetDirection(corner).z, 0);
  EXPECT_GT(along.GetDirection(corner).x, 0);
}

TEST_F(FieldsTest, AWayOutOverABorderBendsAlongItDownhill) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 6, 3, 1);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  // The lower triangle of the square at x 2..3 on the z = 0 border, whose one border edge runs
  // from (2, 0, 0), farther, to (3, 0, 0), nearer.
  const NavPos centre(*mesh, {2 + 1 / 3.f, 0, 1 / 3.f}, false, 1);
  ASSERT_EQ(centre.GetTri()->BorderCount(), 2);
  const struct {
    Vec3 way;
    Vec3 sampled;
  } cases[] = {
      {{0, 0, -1}, {2 / 3.f, 0, -1 / 3.f}},  // out across the edge: bent by 1 - a third
      {{0, 0, 1}, {0, 0, 1}},                // into the mesh: left alone
      {{-1, 0, 0}, {-1, 0, 0}},              // along the edge: left alone
  };
  for (const auto& c : cases) {
    FlowField field(*mesh);
    for (const Vert* v : centre.GetTri()->verts) {
      Content& content = field.flowContents[v->index];
      content.direction = c.way;
      content.distance = v->pos.x == 2 && v->pos.z == 0 ? 5 : 4;
    }
    EXPECT_LT(Distance(field.SampleDirection(centre), c.sampled), 1e-5f) << c.way.x << c.way.z;
  }
}

TEST_F(FieldsTest, AWeightlessBlendFallsBackInsteadOfRunningToInfinity) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0.1f, 0, 0.3f}, 12, 12, 0.7f);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  // A unit that walks down and out against the border stops on a corner, where its other two
  // corners weigh the same hair, one of them less than nothing.
  NavPos p(*mesh, {1.15f, 0, 0.65f}, false, 1);
  p.MoveTo({0.80000005f, 0, -2.7f});
  ASSERT_EQ(p.GetClosestVert()->pos, Vec3(0.8f, 0, 0.3f));
  const Vec3 b = p.Bary();
  int big = 0;
  for (int i = 1; i < 3; ++i)
    if (b[i] > b[big]) big = i;
  const int j = (big + 1) % 3, k = (big + 2) % 3;
  ASSERT_NE(b[j], 0);
  ASSERT_EQ(b[j] + b[k], 0);
  // The nearest presence is at corner j; the way at the heavy corner runs against it and is left
  // out of the blend, which is left with two ways and no weight at all.
  FlowField field(*mesh);
  const Tri* tri = p.GetTri();
  const auto set = [&](int corner, Vec3 way, float distance) {
    Content& content = field.flowContents[tri->verts[corner]->index];
    content.direction = way;
    content.distance = distance;
  };
  set(big, {-1, -0.5f, -0.25f}, 5);
  set(j, {1, 0.5f, 0.25f}, 0);
  set(k, {0.5f, 1, 1}, 1);
  float dist = 7;
  Vec3 dir(0, 0, 1);
  Data data;
  field.SampleFullData(p, dist, dir, data);
  // The way falls back to the one passed in, as a way that is not a number does.
  EXPECT_EQ(dir, Vec3(0, 0, 1));
  EXPECT_EQ(field.SampleDirection(p), Vec3(0));
}

TEST_F(FieldsTest, DistancesAreTheShortestOverEveryPath) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 7, 5, 0.5f, [](float x, float z) { return 0.3f * std::sin(3 * x + z); });
  soup.indices.erase(soup.indices.begin() + 60, soup.indices.begin() + 72);  // a hole
  ASSERT_TRUE(Build(*mesh, soup, GroundEverywhere));
  const DistanceField field(*mesh, std::vector<int>{3, 17}, "house");
  // Relax every pipe until nothing changes: the plain answer to compare with.
  std::vector<float> plain(mesh->verts.size(), std::numeric_limits<float>::infinity());
  plain[3] = plain[17] = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (const Pipe* p : mesh->pipes) {
      const float d = plain[p->InVert()->index] + DistanceField::GetCost(p);
      if (d < plain[p->OutVert()->index]) {
        plain[p->OutVert()->index] = d;
        changed = true;
      }
    }
  }
  for (const Vert* v : mesh->verts) EXPECT_NEAR(field.GetDistance(v), plain[v->index], 1e-5);
}

}  // namespace
}  // namespace skerwind::test
