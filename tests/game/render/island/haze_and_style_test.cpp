/*
 * Checks the look around and on the island: the haze ring and its skirt, the split and culling of
 * the sea's triangles, the styles that colour the land, the cliffs' strip and the width of lines.
 * Much of this ends in global shader values, so the tests call a component's update and then read
 * the globals back. Others work on small lists of vertices and indices whose results can be
 * followed by hand. Two tests spawn the whole island to check how its parts are arranged, and the
 * last loads the gameplay scene.
 */
#include "engine/canvas/rect_transform.h"
#include "engine/content/scenes.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/math/matrix.h"
#include "engine/math/random.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/forest/forest_planter.h"
#include "game/islandgen/pipeline/mesh_merger.h"
#include "game/islandgen/pipeline/mesh_merger2.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/profile/profile.h"
#include "game/render/island/ao_baker.h"
#include "game/render/island/coastal_sea.h"
#include "game/render/island/fog.h"
#include "game/render/island/island_style.h"
#include "game/render/island/painter.h"
#include "game/render/island/topdown_camera.h"
#include "game/world/wind/wind.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using HazeTest = ::test::EngineTest;
using StyleTest = ::test::EngineTest;

TEST_F(HazeTest, SizesItsRingFromTheIslandAndPublishesItOnEntry) {
  const Ref<Fog> fog = Make<Fog>();
  fog->UpdateSize({12, 6, 12});
  EXPECT_NEAR(fog->maxRad(), 12.18f, 0.01f);
  EXPECT_NEAR(fog->minRad(), 5.24f, 0.01f);
  // The radii are worked out by UpdateSize; entering the island is what hands them to the shaders.
  fog->OnIslandEnter({}).Finish();
  EXPECT_FLOAT_EQ(ShaderGlobals().GetFloat("_FogMaxRad"), fog->maxRad());

  // The outer radius is the capsule's, whoever sets it.
  fog->capsuleCollider->SetRadius(20);
  EXPECT_FLOAT_EQ(fog->maxRad(), 20);
}

TEST_F(HazeTest, TheIslandLaysTheSkirtPlantsBakesThenBlowsAndTakesItsPictureLast) {
  const Ref<SceneObject> island = Spawn("extends: Island");
  const Ref<Fog> fog = island->GetComponentInChildren<Fog>();
  ASSERT_TRUE(fog);
  EXPECT_EQ(fog->capsuleCollider, fog->sceneObject->GetComponent<CapsuleCollider>());
  EXPECT_EQ(fog->sceneObject->GetComponents<CapsuleCollider>().size(), 1u);
  ASSERT_TRUE(fog->fogParticles);
  fog->UpdateSize({12, 6, 12});
  EXPECT_NEAR(fog->fogParticles->transform->LocalScale().x, 5.24f, 0.01f) << "the inner radius";

  // The hooks come in the order in which the search walks the island's children, so moving a child
  // can change this order. A kind that appears twice would fail the check as well.
  std::vector<std::string> order;
  for (const Ref<IIslandFirstEnter>& hook :
       island->GetComponentsInChildren<IIslandFirstEnter>(Inactive::Include)) {
    if (hook.As<FogMesh>()) order.push_back("skirt");
    if (hook.As<ForestPlanter>()) order.push_back("forest");
    if (hook.As<AoBaker>()) order.push_back("bake");
    if (hook.As<NavSpotter>()) order.push_back("spots");
    if (hook.As<Wind>()) order.push_back("wind");
    if (hook.As<TopdownCamera>()) order.push_back("picture");
  }
  EXPECT_THAT(order, testing::ElementsAre("skirt", "forest", "bake", "spots", "wind", "picture"));

  // The painter follows the land's mergers, and every merger is a sibling of the others.
  std::vector<std::string> processors;
  for (const Ref<IIslandProcessor>& hook :
       island->GetComponentsInChildren<IIslandProcessor>(Inactive::Include)) {
    if (hook.As<MeshMerger2>()) processors.push_back("merger");
    if (hook.As<Painter>()) processors.push_back("painter");
  }
  // Checked first, as back() on an empty list is undefined.
  ASSERT_FALSE(processors.empty());
  EXPECT_EQ(processors.back(), "painter");
  for (const Ref<MeshMerger2>& merger :
       island->GetComponentsInChildren<MeshMerger2>(Inactive::Include)) {
    EXPECT_EQ(merger->transform->Parent(), island->transform) << merger->Name();
  }
}

// Eight positions are added, an inner corner followed by an outer point, four times over. With a
// width of 20 the first corner lies at 9.96, which is 0.04 inside the island's half width of 10,
// and the outer points at 30 * 20 = 600. Four quads of two triangles join them, which makes 8 * 3
// new indices.
TEST_F(HazeTest, TheSkirtReachesThirtyIslandWidthsFromCornersPulledIn) {
  std::vector<Vec3> positions{{1, -0.105f, 2}, {3, 0, 4}};
  std::vector<int> indices{0, 1, 0};
  FogMesh::AppendSkirt(positions, indices, {20, 3, 20});

  ASSERT_EQ(positions.size(), 10u);
  ASSERT_EQ(indices.size(), 3u + 8 * 3);
  for (size_t i = 2; i < positions.size(); ++i) {
    EXPECT_FLOAT_EQ(positions[i].y, -0.105f) << "at the height of the first position";
  }
  EXPECT_EQ(positions[2], Vec3(9.96f, -0.105f, 9.96f));
  EXPECT_EQ(positions[3], Vec3(0, -0.105f, 600));
  EXPECT_EQ(positions[5], Vec3(600, -0.105f, 0));
  EXPECT_EQ(positions[9], Vec3(-600, -0.105f, 0));
  // The first quad spans corners 2 and 4 and the outer points 3 and 5.
  EXPECT_THAT(std::vector<int>(indices.begin() + 3, indices.begin() + 9),
              testing::ElementsAre(2, 3, 5, 2, 5, 4));
  EXPECT_THAT(std::vector<int>(indices.end() - 6, indices.end()),
              testing::ElementsAre(8, 9, 3, 8, 3, 2))
      << "the last quad closes on the first corner";

  // The skirt takes its height from the first position, so an empty list stays empty.
  std::vector<Vec3> none;
  FogMesh::AppendSkirt(none, indices, {20, 3, 20});
  EXPECT_TRUE(none.empty()) << "no sea gives the skirt no height";
}

TEST_F(HazeTest, TheCoastalSeaPutsFirstTheTrianglesThatReadThePictureOnlyWithinIt) {
  // Moved 2 along x into the world, where the picture's reads stay within 3 of the middle.
  const std::vector<Vec3> positions{{0, 0, 0},     {1, 0, 0},      {0, 0, 3},
                                    {-4.5f, 0, 0}, {1, 0, -3.01f}, {1.5f, 0, 1}};
  std::vector<int> indices{4, 1, 0, 0, 1, 3, 5, 2, 1, 0, 1, 2};
  const Mat4 toWorld = TranslationMatrix(Vec3(2, 0, 0));
  // The result counts indices, not triangles: two triangles lie within, so the second part starts
  // at index 6. One corner outside is enough to put a triangle there, as corner 4 does for the
  // first one.
  EXPECT_EQ(CoastalSea::InsideFirst(indices, positions, toWorld, 3), 6);
  EXPECT_THAT(indices, testing::ElementsAre(0, 1, 3, 0, 1, 2, 4, 1, 0, 5, 2, 1))
      << "in the world a corner at 3 or -2.5 is within, one at 3.5 along x or -3.01 along z is "
         "not, and each part keeps its order";

  const Ref<SceneObject> island = Spawn("extends: Island");
  // One merger of the plain water with a CoastalSea is enough; those with an override material are
  // passed over.
  bool drawnInParts = false;
  for (const Ref<MeshMerger2>& merger :
       island->GetComponentsInChildren<MeshMerger2>(Inactive::Include)) {
    if (merger->srcMaterial && merger->srcMaterial->Name() == "IslandWater" &&
        !merger->overrideMaterial) {
      drawnInParts = drawnInParts || merger->GetComponent<CoastalSea>();
    }
  }
  EXPECT_TRUE(drawnInParts) << "the island's coastal sea";
}

// One corner at 0.1 or more in the second coordinate keeps a triangle. The middle one reaches only
// 0.0999 and is dropped, while the others share corner 2 at exactly 0.1.
TEST_F(HazeTest, TheSeaKeepsOnlyTrianglesThatTouchTheCoastalStrip) {
  const std::vector<Vec2> uvs{{0, 0.05f}, {0, 0.05f}, {0, 0.1f}, {0, 0.0999f}};
  EXPECT_THAT(MeshMerger::CullToCoast({0, 1, 2, 0, 1, 3, 3, 1, 2}, uvs),
              testing::ElementsAre(0, 1, 2, 3, 1, 2));
}

// Both styles write the same two globals, so the colour at the ends of the year, white for the
// meadow and black for the cliffs, tells which one was applied. In the middle both are red.
TEST_F(StyleTest, ALevelsTileSetPicksItsStyleAndTheYearPicksItsColour) {
  for (const char* name : {"Meadow", "Cliffs"}) {
    const Ref<SceneObject> style = SceneObject::Create(name);
    const Ref<IslandStyle2> turf = style->AddComponent<IslandStyle2>();
    turf->colorId = "_TurfColor";
    turf->texId = "_TurfTex";
    const Color winter = std::string_view(name) == "Meadow" ? kWhite : kBlack;
    turf->gradient = {{{0, winter}, {0.5f, kRed}, {1, winter}}, {}};
  }
  LevelState level;
  level.objectReferences = {{LevelObjectReference::Key::Tiles, "Cliffs"}};
  IslandStyle2::ApplyLevelStyles(level, 0.0f);
  EXPECT_EQ(ShaderGlobals().GetColor("_TurfColor"), kBlack);
  IslandStyle2::ApplyLevelStyles(level, 0.5f);
  EXPECT_EQ(ShaderGlobals().GetColor("_TurfColor"), kRed);

  EXPECT_TRUE(IslandStyle2::ApplyStyle("Meadow", 1.7f));
  EXPECT_EQ(ShaderGlobals().GetColor("_TurfColor"), kWhite) << "later years hold the end";
  // An unknown name is refused and leaves the globals alone, so the ramp read below is still the
  // meadow's.
  EXPECT_FALSE(IslandStyle2::ApplyStyle("Moor", 0));

  const auto ramp = ShaderGlobals().GetTexture("_TurfTex").As<PixelTexture>();
  ASSERT_TRUE(ramp);
  EXPECT_EQ(ramp->Size(), Vec2Int(64, 2));
  // Pixel 32 is half way along the 64, where the gradient has its red key; both rows hold the same
  // ramp.
  EXPECT_EQ(ramp->GetPixel(32, 0), Color32(kRed));
  EXPECT_EQ(ramp->GetPixel(32, 1), Color32(kRed));
  EXPECT_EQ(ramp->GetPixel(0, 1), Color32(kWhite));
}

TEST_F(StyleTest, CliffsDarkenAcrossTheMiddleOfTheCampaign) {
  const Ref<CliffColorizer> cliffs = Make<CliffColorizer>();
  EXPECT_FLOAT_EQ(cliffs->DarkProbabilityAt(0.3f), 0);
  EXPECT_FLOAT_EQ(cliffs->DarkProbabilityAt(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(cliffs->DarkProbabilityAt(0.9f), 1);
  cliffs->cliffRangeMax = cliffs->cliffRangeMin;
  EXPECT_FLOAT_EQ(cliffs->DarkProbabilityAt(0.9f), 0) << "an empty range never darkens";

  // A fixed seed keeps the draws the same from run to run. Red and blue are 0 for a light cliff
  // and 255 for a dark one; green is left unchecked.
  Random::Seed(5);
  for (int i = 0; i < 20; ++i) {
    const Color32 light = CliffColorizer::GetRandomColor(0);
    EXPECT_EQ(light.r, 0);
    EXPECT_EQ(light.b, 0);
    const Color32 dark = CliffColorizer::GetRandomColor(1);
    EXPECT_EQ(dark.r, 255);
    EXPECT_EQ(dark.b, 255);
  }

  const struct {
    float darkProbability;
    bool mixed;
  } cases[] = {{0, false}, {0.5f, true}, {1, false}};
  // The mixing keyword is on only while both kinds of cliff can occur, so a probability of exactly
  // 0 or 1 turns it off.
  for (const auto& c : cases) {
    cliffs->darkProbability = c.darkProbability;
    cliffs->SetShaderVariables();
    EXPECT_EQ(GlobalKeywords().Has("_CLIFF_MIX"), c.mixed) << c.darkProbability;
  }
  EXPECT_NEAR(ShaderGlobals().GetVector("_CliffParams").w, 0.3f, 1e-5f);

  // The strip holds steady bands round every tenth of its length.
  cliffs->darkProbability = 0.5f;
  // A probability of 0.5 lets neighbouring pixels differ, so equal ones show a band. Three tenths
  // of 128 pixels is 38.4, which puts pixels 38 to 40 in the band round 0.3.
  cliffs->OnIslandFirstEnter({}).Finish();
  const auto& strip = cliffs->cliffTex->Pixels();
  ASSERT_EQ(strip.size(), 128u);
  EXPECT_EQ(strip[38], strip[39]);
  EXPECT_EQ(strip[39], strip[40]);
  // The strip belongs to one island and is let go when that island is destroyed.
  cliffs->OnIslandDestroyEntered({});
  EXPECT_FALSE(cliffs->cliffTex);
}

TEST_F(StyleTest, LinesWidenWithTheResolution) {
  // The third case draws at half the display's height, so that the two heights can be told apart.
  // Each width is doubled by the multiplier: the last case gives 2 * 1.25 = 2.5.
  const struct {
    int screen, display;
    float width;
  } cases[] = {{720, 720, 1}, {1440, 1440, 4 / 3.0f}, {1080, 2160, 1.25f}};
  const Ref<LineSizeManager> lines =
      RectTransform::Create("Lines", {})->sceneObject->AddComponent<LineSizeManager>();
  lines->multiplier = 2;
  for (const auto& c : cases) {
    Screen::ReportSize({c.screen * 16 / 9, c.screen}, false);
    Screen::display.current.height = c.display;
    lines->UpdateLineWidth();
    EXPECT_FLOAT_EQ(LineSizeManager::LineWidth(), 2 * c.width) << c.screen;
    EXPECT_FLOAT_EQ(ShaderGlobals().GetFloat("_LineWidth"), 2 * c.width);
  }
  // The display is shared by the whole program, so it is put back for the tests that follow.
  Screen::display = {};
}

// The scene's own manager must give the width of a 1440 screen with a multiplier of 1, which is 4
// / 3; a multiplier of 2 would give 8 / 3.
TEST_F(StyleTest, TheLevelKeepsItsLinesToTheScreen) {
  Profile::GameInit();
  Screen::ReportSize({2560, 1440}, false);
  Screen::display.current.height = 1440;
  Scenes::Load("IslandGameplay");
  RunFrames();
  ASSERT_TRUE(FindFirst<LineSizeManager>(Inactive::Include));
  EXPECT_FLOAT_EQ(ShaderGlobals().GetFloat("_LineWidth"), 4 / 3.0f);
  Screen::display = {};
}

}  // namespace
}  // namespace skerwind
