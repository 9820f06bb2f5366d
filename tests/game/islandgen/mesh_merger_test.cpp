#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/shader.h"
#include "engine/gfx/texture.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/placement.h"
#include "game/islandgen/pipeline/mesh_merger2.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// Two copies of one piece side by side, the second mirrored. The piece has a grass triangle and a
/// cliff triangle, drawn with the land material, and a part drawn with another one. Its mask is
/// green on its left half; its v marks the grass triangle as coastal.
class Merging : public test::EngineTest {
 protected:
  Merging() {
    land = MaterialOf("Land");
    const Ref<PixelTexture> mask = PixelTexture::Create(2, 1);
    Image image = mask->GetImage();
    image.pixels = {Color32(0, 255, 0, 255), Color32(90, 0, 0, 255)};
    mask->SetImage(image);
    land->SetTexture("_MainTex", mask);
    other = MaterialOf("Other");

    piece = Make<Module>();
    piece->cells.emplace_back();
    Geometry terrain;
    terrain.positions = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f},
                         {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f},  {0.5f, 0, -0.5f}};
    terrain.uvs[0] = {{0.25f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f},
                      {0.75f, 0.1f}, {0.75f, 0.1f}, {0.75f, 0.1f}};
    terrain.indices = {0, 1, 2, 3, 4, 5};
    piece->meshFilters.push_back(PartOf(terrain, land));
    piece->meshFilters.push_back(PartOf(terrain, other));

    TransformSettings mirrored;
    mirrored.scale = {-1, 1, 1};
    placements.emplace_back(OrientedModule(piece, {}, 0));
    placements.emplace_back(OrientedModule(piece, mirrored, 1));
    layout.dominos = {{&placements[0].FirstOrientedModule(), &placements[0], Vec3(0, 0, 0)},
                      {&placements[1].FirstOrientedModule(), &placements[1], Vec3(1, 0, 0)}};
    merger = Make<MeshMerger2>();
    merger->srcMaterial = land;
  }

  static Ref<Material> MaterialOf(const std::string& name) {
    const Ref<Material> material = Material::Create(Shader::FromText("[fragment]\n//"));
    material->SetName(name);
    return material;
  }

  Ref<MeshFilter> PartOf(const Geometry& geometry, Ref<Material> material) {
    const Ref<MeshFilter> filter = Make<MeshFilter>(piece->transform);
    filter->mesh = CreateAsset<Mesh>();
    filter->mesh->SetVertices(geometry.positions);
    filter->mesh->SetUvs(0, geometry.uvs[0]);
    filter->mesh->SetTriangles(geometry.indices);
    filter->sceneObject->AddComponent<MeshRenderer>()->SetMaterial(material);
    return filter;
  }

  /// Runs the merge, and gives its number of records.
  int Merge(const NavigationManager* navigation = nullptr) {
    Routine<GenInfo> merging = merger->Process(layout, nullptr, nullptr, navigation);
    int records = 0;
    while (merging.Step()) {
      EXPECT_EQ(merging.Current().ToString(), GenInfo{"MeshMerger"}.ToString());
      ++records;
    }
    return records;
  }

  int Triangles() const { return std::ssize(merger->mesh->Triangles()) / 3; }

  Ref<Material> land;
  Ref<Material> other;
  Ref<Module> piece;
  std::deque<Placement> placements;
  SavedWave layout{Vec3(2, 1, 1), 2};
  Ref<MeshMerger2> merger;
};

TEST_F(Merging, KeepsTheTrianglesItsModeAsksFor) {
  using Cull = MeshMerger2::CullTriangles;
  const struct {
    Cull cull;
    int triangles;
  } modes[] = {
      {Cull::All, 4}, {Cull::Grass, 2}, {Cull::Cliffs, 2}, {Cull::OpenSea, 2}, {Cull::Water, 2}};
  for (const auto& mode : modes) {
    merger->cullTriangles = mode.cull;
    Merge();
    EXPECT_EQ(Triangles(), mode.triangles) << static_cast<int>(mode.cull);
    EXPECT_EQ(merger->mesh->VertexCount(), 12) << "the other material's parts stay out";
  }
  // Every triangle that stays in the water is the green one, whose v is above 0.1, and the open
  // sea keeps the others: between them they hold each triangle once.
  for (const int index : merger->mesh->Triangles()) {
    EXPECT_EQ(merger->mesh->Uvs()[index].x, 0.25f);
  }
  merger->cullTriangles = Cull::OpenSea;
  Merge();
  for (const int index : merger->mesh->Triangles()) {
    EXPECT_NE(merger->mesh->Uvs()[index].x, 0.25f);
  }
}

TEST_F(Merging, DrawsGrassNextToUnreachedGroundAsCliff) {
  // The first piece lies on x -1..0. An unreached triangle just west of it touches the box of its
  // grass, widened by 0.02 across and 0.1 up.
  Vert a(Vec3(-1.1f, 0.05f, 0)), b(Vec3(-1.01f, 0.05f, 0.1f)), c(Vec3(-1.1f, 0.05f, 0.1f));
  Tri tri;
  tri.verts = {&a, &b, &c};
  const Ref<NavigationManager> navigation = Make<NavigationManager>();
  navigation->unreachedTris = {&tri};

  merger->cullTriangles = MeshMerger2::CullTriangles::Grass;
  Merge(navigation.Get());
  EXPECT_EQ(Triangles(), 1) << "only the mirrored piece's grass is left";
  merger->cullTriangles = MeshMerger2::CullTriangles::Cliffs;
  Merge(navigation.Get());
  EXPECT_EQ(Triangles(), 3);
  navigation->unreachedTris.clear();
}

TEST_F(Merging, TurnsTheMirroredPiecesTrianglesBackOut) {
  Merge();
  EXPECT_THAT(merger->mesh->Triangles(),
              testing::ElementsAre(0, 1, 2, 3, 4, 5, 7, 6, 8, 10, 9, 11));
  // Inverted, the mirrored piece ends as it was stored.
  merger->invertTriangles = true;
  Merge();
  EXPECT_THAT(merger->mesh->Triangles(),
              testing::ElementsAre(1, 0, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11));
}

TEST_F(Merging, MirrorsOnlyTheTrianglesThatTheSeaCanShow) {
  // The pieces lie flat, each at the merger's height; stood on edge they span a unit of height.
  constexpr float kWater = VavuvOpace::kWaterLevel, kReach = MeshMerger2::kMirrorReach;
  const struct {
    float height;
    bool onEdge;
    int triangles;
  } cases[] = {
      {0.0f, false, 4},                     // just above the water
      {kWater, false, 4},                   // in the water's surface
      {kWater - 0.0005f, false, 4},         // within a rounding of it
      {kWater - 0.01f, false, 0},           // under the water
      {kWater + kReach - 0.01f, false, 4},  // faint, but still there
      {kWater + kReach + 0.01f, false, 0},  // faded out
      {kWater - 0.45f, true, 4},            // mostly under the water, one corner above it
      {kWater + kReach + 0.45f, true, 4},   // mostly faded out, one corner still showing
      {kWater - 0.55f, true, 0},            // wholly under the water
      {kWater + kReach + 0.55f, true, 0},   // wholly faded out
  };
  merger->cullTriangles = MeshMerger2::CullTriangles::Mirror;
  for (const auto& test : cases) {
    merger->transform->SetPosition(Vec3(0, test.height, 0));
    merger->transform->SetRotation(test.onEdge ? FromEuler(Vec3(90, 0, 0)) : Quat());
    Merge();
    EXPECT_EQ(Triangles(), test.triangles) << test.height << (test.onEdge ? " on edge" : "");
  }
}

TEST_F(Merging, GivesNothingWhereNoPieceUsesItsMaterial) {
  merger->srcMaterial = MaterialOf("Unused");
  EXPECT_EQ(Merge(), 1);
  EXPECT_FALSE(merger->mesh);
  EXPECT_FALSE(merger->GetComponent<MeshFilter>());
  EXPECT_FALSE(merger->GetComponent<MeshRenderer>());
}

TEST_F(Merging, DrawsAllAsCliffWithoutAMaskToTellGrassBy) {
  land->SetTexture("_MainTex", Ref<Texture>());
  merger->cullTriangles = MeshMerger2::CullTriangles::Grass;
  Merge();
  EXPECT_EQ(Triangles(), 0) << "nothing is drawn twice";
  merger->cullTriangles = MeshMerger2::CullTriangles::Cliffs;
  Merge();
  EXPECT_EQ(Triangles(), 4);
  EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(Merging, RoundsTheSeamsBetweenPieces) {
  merger->tangentMode = MeshMerger2::TangentMode::SoftNormals;
  Merge();
  const Mesh& mesh = *merger->mesh;
  ASSERT_EQ(mesh.Tangents().size(), 12u);
  // Both pieces meet along x = 0.5, where each vertex sums all the triangles there.
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      if (SqrLength(mesh.Vertices()[i] - mesh.Vertices()[j]) > 1e-10f) continue;
      EXPECT_EQ(mesh.Tangents()[i], mesh.Tangents()[j]) << i << " " << j;
    }
  }

  // Within 1e-5 of each other is the same place; a little more is not. A vertex that no
  // triangle gave anything is turned too.
  // The first pair lies across a line of the grid that the matches are looked up on.
  const std::vector<Vec3> positions{{3, 1, 2}, {2.999996f, 1, 2}, {3.00002f, 1, 2},
                                    {7, 0, 0}, {5.5f, 1, 1},      {5.500004f, 1, 1}};
  const std::vector<Vec3> given{{0, 2, 0}, {2, 0, 0}, {0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const std::vector<Vec4> tangents = MeshMerger2::SoftNormalsOf(positions, given);
  const float half = std::sqrt(0.5f);
  EXPECT_TRUE(Same(tangents[0], Vec4(half, half, 0, 0)));
  EXPECT_TRUE(Same(tangents[1], Vec4(half, half, 0, 0)));
  EXPECT_TRUE(Same(tangents[2], Vec4(0, 0, 1, 0)));
  EXPECT_TRUE(Same(tangents[3], Vec4(0)));
  EXPECT_TRUE(Same(tangents[4], Vec4(0, half, half, 0)));
  EXPECT_TRUE(Same(tangents[5], Vec4(0, half, half, 0)));
  // No vertices, no normals.
  EXPECT_TRUE(MeshMerger2::SoftNormalsOf({}, {}).empty());
}

TEST_F(Merging, TakesOverTheLastMergesLandOnlyWhileTheVoxelsStayAsTheyWere) {
  SavedWave empty(Vec3(2, 1, 1), 0);
  const Ref<VavuvOpace> space = Make<VavuvOpace>();
  space->Build(Vec3(2, 1, 1), empty).Finish();
  const auto merge = [&](const Ref<MeshMerger2>& by) {
    Routine<GenInfo> merging = by->Process(layout, nullptr, space.Get(), nullptr);
    while (merging.Step()) {
    }
    return by->mesh->Vertices();
  };
  const Ref<MeshMerger2> cliffs = Make<MeshMerger2>();
  cliffs->srcMaterial = land;
  cliffs->cullTriangles = MeshMerger2::CullTriangles::Cliffs;
  const Ref<MeshMerger2> elsewhere = Make<MeshMerger2>();
  elsewhere->srcMaterial = other;

  merger->cullTriangles = MeshMerger2::CullTriangles::Grass;
  const std::vector<Vec3> before = merge(merger);
  EXPECT_EQ(merge(cliffs), before) << "the same land over the same voxels";
  // Rock along one side of the island pushes its vertices away from it.
  merge(merger);
  for (VavuvOpace::CornerVoxel& corner : space->cornerVavuvo) {
    corner.coverage = corner.pos.x < 3 ? 1.0f : 0.0f;
  }
  space->UpdateNormals();
  const std::vector<Vec3> after = merge(cliffs);
  EXPECT_NE(after, before);
  merge(elsewhere);
  EXPECT_EQ(merge(cliffs), after) << "as it is when merged anew";
}

TEST_F(Merging, ToldTurfOrRockOnlyWhereTheShaderTellsEveryPointSo) {
  using Kind = MeshMerger2::LandKind;
  const Ref<PixelTexture> mask = land->GetTexture("_MainTex").As<PixelTexture>();
  const Color32 green(90, 200, 60, 255), grey(120, 120, 120, 255), bluish(100, 110, 90, 255);
  const struct {
    const char* what;
    std::array<Vec2, 3> uvs;
    std::array<Color32, 3> colors;
    TextureFilter filter;
    Kind kind;
  } cases[] = {
      {"painted green",
       {{{0.75f, 0}, {0.75f, 0}, {0.75f, 0}}},
       {green, green, green},
       TextureFilter::Point,
       Kind::Turf},
      {"grey on the black texel",
       {{{0.75f, 0}, {0.6f, 1}, {0.9f, 0}}},
       {grey, grey, grey},
       TextureFilter::Point,
       Kind::Rock},
      {"each corner fails the blue test",
       {{{0.75f, 0}, {0.75f, 0}, {0.75f, 0}}},
       {bluish, grey, bluish},
       TextureFilter::Point,
       Kind::Rock},
      // A blend of grey and green passes where the green leads.
      {"green at one corner",
       {{{0.75f, 0}, {0.75f, 0}, {0.75f, 0}}},
       {green, grey, grey},
       TextureFilter::Point,
       Kind::Either},
      // Green on the mask may or may not reach the drawing, so it decides nothing.
      {"grey on the green texel",
       {{{0.25f, 0}, {0.25f, 0}, {0.25f, 0}}},
       {grey, grey, grey},
       TextureFilter::Point,
       Kind::Either},
      {"grey across both texels",
       {{{0.4f, 0}, {0.75f, 0}, {0.75f, 0}}},
       {grey, grey, grey},
       TextureFilter::Point,
       Kind::Either},
      // Blending reaches half a texel further.
      {"near the green texel, read exactly",
       {{{0.52f, 0}, {0.75f, 0}, {0.75f, 0}}},
       {grey, grey, grey},
       TextureFilter::Point,
       Kind::Rock},
      {"near the green texel, blended",
       {{{0.52f, 0}, {0.75f, 0}, {0.75f, 0}}},
       {grey, grey, grey},
       TextureFilter::Bilinear,
       Kind::Either},
      {"no numbers",
       {{{std::numeric_limits<float>::quiet_NaN(), 0}, {0.75f, 0}, {0.75f, 0}}},
       {grey, grey, grey},
       TextureFilter::Point,
       Kind::Either},
  };
  for (const auto& c : cases) {
    mask->filter = c.filter;
    EXPECT_EQ(MeshMerger2::KindOf(*mask, mask->GetImage(), {c.uvs, c.colors}), c.kind) << c.what;
  }
  // Repeated, the green texel follows the black one.
  mask->filter = TextureFilter::Point;
  mask->wrap = TextureWrap::Repeat;
  const auto kindOf = [&](const MeshMerger2::Corners& corners) {
    return MeshMerger2::KindOf(*mask, mask->GetImage(), corners);
  };
  EXPECT_EQ(kindOf({{{{1.6f, 0}, {1.9f, 0}, {1.7f, 0}}}, {grey, grey, grey}}), Kind::Rock);
  EXPECT_EQ(kindOf({{{{1.6f, 0}, {2.1f, 0}, {1.7f, 0}}}, {grey, grey, grey}}), Kind::Either);

  // Flat turf is never worn nor trodden; sheer rock far from the sand's colour holds neither moss
  // nor sand. The slopes are the faces' and the normals' as the object holds them.
  const std::array<Vec2, 3> black{{{0.75f, 0}, {0.75f, 0}, {0.75f, 0}}};
  const std::array<Vec3, 3> flat{{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}};
  const std::array<Vec3, 3> tilted{{{0, 0, 0}, {0, 0.2f, 1}, {1, 0, 0}}};  // 0.98 up
  const std::array<Vec3, 3> sheer{{{0, 0, 0}, {0, 1, 0}, {1, 0.25f, 0}}};
  const std::array<Vec3, 3> up{{{0, 1, 0}, {0, 2, 0}, {0, 1, 0}}};
  const std::array<Vec3, 3> leaning{{{0, 1, 0}, {0, 1, 0.2f}, {0, 1, 0}}};
  const Color32 trodden(150, 160, 60, 255), sand(230, 213, 168, 255);
  const struct {
    const char* what;
    std::array<Color32, 3> colors;
    std::array<Vec3, 3> positions, normals;
    Kind kind;
  } slopes[] = {
      {"flat turf", {green, green, green}, flat, up, Kind::FlatTurf},
      {"a tilted face", {green, green, green}, tilted, up, Kind::Turf},
      {"a leaning normal", {green, green, green}, flat, leaning, Kind::Turf},
      {"a door's earth at a corner", {green, trodden, green}, flat, up, Kind::Turf},
      {"without normals", {green, green, green}, flat, {}, Kind::Turf},
      {"sheer rock", {grey, grey, bluish}, sheer, up, Kind::SheerRock},
      {"rock that slopes", {grey, grey, grey}, tilted, up, Kind::Rock},
      {"sheer sand", {grey, sand, grey}, sheer, up, Kind::Rock},
  };
  for (const auto& c : slopes) {
    EXPECT_EQ(kindOf({black, c.colors, c.positions, c.normals}), c.kind) << c.what;
  }
}

TEST_F(Merging, DrawsEachKindOfLandApartWithTheSameTriangles) {
  // The first piece's triangles: grass on the mask painted green, and cliff painted grey; the
  // second's grey on the grass, which the mask alone may not tell.
  const Ref<Mesh> part = piece->meshFilters[0]->mesh;
  land->GetTexture("_MainTex")->filter = TextureFilter::Point;
  const Color32 green(90, 200, 60, 255), grey(120, 120, 120, 255);
  part->SetColors(std::vector<Color32>{green, green, green, grey, grey, grey});
  merger->cullTriangles = MeshMerger2::CullTriangles::All;
  Merge();
  const std::vector<int> whole = merger->mesh->Triangles();
  merger->splitByKind = true;
  Merge();
  // Turf first, then either, then rock, each in its order.
  EXPECT_THAT(merger->mesh->Triangles(),
              testing::ElementsAre(0, 1, 2, 7, 6, 8, 3, 4, 5, 10, 9, 11));
  EXPECT_THAT(merger->mesh->Triangles(), testing::UnorderedElementsAreArray(whole));

  const Ref<MeshRenderer> either = merger->GetComponent<MeshRenderer>();
  EXPECT_EQ(either->firstIndex, 6);
  EXPECT_EQ(either->indexCount, 0) << "none may be either";
  const auto partNamed = [&](const std::string& name) {
    for (const Ref<Transform>& child : merger->transform->Children()) {
      if (child->sceneObject->Name() == name) return child->GetComponent<MeshRenderer>();
    }
    return Ref<MeshRenderer>();
  };
  const Ref<MeshRenderer> turf = partNamed("Turf"), rock = partNamed("Rock");
  ASSERT_TRUE(turf && rock);
  EXPECT_EQ(std::pair(turf->firstIndex, turf->indexCount), std::pair(0, 6));
  EXPECT_EQ(std::pair(rock->firstIndex, rock->indexCount), std::pair(6, 6));
  EXPECT_TRUE(turf->GetMaterial()->HasKeyword("_TURF_ONLY"));
  EXPECT_TRUE(rock->GetMaterial()->HasKeyword("_ROCK_ONLY"));
  EXPECT_EQ(turf->GetComponent<MeshFilter>()->mesh, merger->mesh);

  // Grey on the grass may be either.
  part->SetColors(std::vector<Color32>(6, grey));
  Merge();
  EXPECT_EQ(std::pair(turf->firstIndex, turf->indexCount), std::pair(0, 0));
  EXPECT_EQ(std::pair(either->firstIndex, either->indexCount), std::pair(0, 6));
  EXPECT_EQ(std::pair(rock->firstIndex, rock->indexCount), std::pair(6, 6));

  // With its normals up, green turf is flat; the rock lies flat too, so it is not sheer.
  part->SetColors(std::vector<Color32>{green, green, green, grey, grey, grey});
  part->SetNormals(std::vector<Vec3>(6, Vec3(0, 1, 0)));
  Merge();
  const Ref<MeshRenderer> flat = partNamed("Flat Turf");
  ASSERT_TRUE(flat);
  EXPECT_TRUE(flat->GetMaterial()->HasKeyword("_FLAT_TURF"));
  EXPECT_EQ(std::pair(flat->firstIndex, flat->indexCount), std::pair(0, 6));
  EXPECT_EQ(std::pair(turf->firstIndex, turf->indexCount), std::pair(6, 0));
  EXPECT_EQ(std::pair(rock->firstIndex, rock->indexCount), std::pair(6, 6));
  EXPECT_EQ(partNamed("Sheer Rock")->indexCount, 0);
}

TEST_F(Merging, GivesAnotherRecordEverySoOftenOnALargeIsland) {
  merger->cullTriangles = MeshMerger2::CullTriangles::Water;
  const int few = Merge();
  // The same pieces, three thousand times over.
  SavedWave large(Vec3(60, 1, 50), 3000);
  for (int i = 0; i < 3000; ++i) {
    large.dominos.push_back(layout.dominos[i % 2]);
    large.dominos.back().offset = Vec3(i % 60, 0, i / 60);
  }
  Routine<GenInfo> merging = merger->Process(large);
  int records = 0;
  while (merging.Step()) ++records;
  // One record for each piece, and more while the 6000 triangles are culled.
  EXPECT_GE(records - few, 2998 + 6000 / 512);
  EXPECT_EQ(Triangles(), 3000);
}

}  // namespace
}  // namespace skerwind
