#include "engine/gfx/shader_globals.h"
#include "game/campaign/level_state.h"
#include "game/foundation/meshes/fake_3d_tex.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/saved_texture.h"
#include "game/render/island/painter.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

// Two levels side by side in the paint: a 6-wide island at the origin and an 8-wide one to its
// right, each owning a square one wider than itself.
struct PaintTest : ::test::EngineTest {
  PaintTest() {
    save.levelStates = {Level(6, 2, 0), Level(8, 3, 7)};
    atlas->Wrap(save);
    painter->atlas = atlas;
    painter->Place({8, 3, 8}, {7, 0}, atlas->tex3d->Size().y);
  }

  static std::shared_ptr<LevelState> Level(int width, int height, int rectMinX) {
    auto level = std::make_shared<LevelState>();
    level->width = static_cast<uint8_t>(width);
    level->height = static_cast<uint8_t>(height);
    level->rectMinX = rectMinX;
    level->rectWidth = level->rectHeight = width + 1;
    return level;
  }

  Color32 At(Vec3Int cell) const { return atlas->tex3d->pixels[atlas->tex3d->GetIndex(cell)]; }

  CampaignSave save;
  Ref<PaintAtlas> atlas = Make<PaintAtlas>();
  Ref<Painter> painter = Make<Painter>();
};

TEST_F(PaintTest, GivesEachIslandItsOwnBoxOfTheCampaignsPaint) {
  EXPECT_EQ(PaintAtlas::GetDimensions(save), Vec3(16, 5, 9));
  EXPECT_EQ(atlas->tex->Size(), Vec2Int(128, 16));
  EXPECT_EQ(ShaderGlobals().GetVector("_PaintTexVolume"), Vec4(16, 5, 9, 0));

  // The base mark covers the island's box, its far edge included, and nothing of its neighbour.
  EXPECT_EQ(At({7, 0, 0}).b, 51);
  EXPECT_EQ(At({15, 4, 8}).b, 51);
  EXPECT_EQ(At({6, 0, 0}).b, 0);
  EXPECT_EQ(At({6, 0, 0}).a, 255) << "opaque black where nothing was painted";
  for (int build = 2; build <= 6; ++build) painter->Place({8, 3, 8}, {7, 0}, 5);
  EXPECT_EQ(At({10, 2, 3}).b, 255) << "each rebuild adds, up to the limit";

  painter->OnIslandEnter({}).Finish();
  EXPECT_EQ(ShaderGlobals().GetVector("_PaintTexOffset"), Vec4(4.5f + 7, 1, 4.5f, 0));
}

TEST_F(PaintTest, SootSaturatesByShareOfCoverAndARestartTakesTheVisitBack) {
  painter->OnIslandEnter({}).Finish();
  const Color32 before = At({11, 1, 4});

  // A world box a cell wide round the island's centre, lifted a cell: x and z cover one cell each
  // fully, and y two cells by a half each.
  const Bounds box({0, 1, 0}, {1, 1, 1});
  painter->Paint(box, Painter::sootColor);
  EXPECT_NEAR(At({4 + 7, 1, 4}).g, 255 * (1 + 1 + 0.5f) / 3, 1.0f) << "the mean of the overlaps";
  for (int i = 0; i < 5; ++i) painter->Paint(box, Painter::sootColor);
  EXPECT_EQ(At({11, 1, 4}).g, 255) << "saturates, never wraps";
  painter->Paint(Bounds({0, 2, 0}, {1, 0, 1}), Painter::sootColor);
  EXPECT_EQ(At({11, 3, 4}).g, 0) << "a flat box on a whole level touches nothing";

  // Paint is kept in the save's own texture, so a campaign loaded again finds it there.
  const Ref<PaintAtlas> loaded = Make<PaintAtlas>();
  loaded->Wrap(save);
  EXPECT_EQ(loaded->tex3d->pixels[loaded->tex3d->GetIndex({11, 1, 4})].g, 255);

  painter->OnIslandReset({}).Finish();
  EXPECT_EQ(At({11, 1, 4}), before);
  EXPECT_EQ(save.paintAtlas->Tex()->Pixels()[atlas->tex3d->GetIndex({11, 1, 4})], before);
}

TEST_F(PaintTest, TheLandLeavesItsPaintUnreadWhileNoSootLiesOnTheIsland) {
  const auto noSoot = [] { return GlobalKeywords().Has("_NO_SOOT"); };
  painter->OnIslandEnter({}).Finish();
  EXPECT_TRUE(noSoot()) << "the base mark is no soot";
  painter->Paint(Bounds({0, 1, 0}, {1, 1, 1}), Painter::sootColor);
  EXPECT_FALSE(noSoot());
  painter->OnIslandReset({}).Finish();
  EXPECT_TRUE(noSoot()) << "the restart took the soot back";

  // Soot on the neighbour's last cells counts, as the land's blend at the box's edge reads them;
  // a cell further off does not.
  const auto sootAt = [&](Vec3Int cell) {
    atlas->tex3d->pixels[atlas->tex3d->GetIndex(cell)].g = 40;
  };
  sootAt({5, 1, 4});
  painter->OnIslandEnter({}).Finish();
  EXPECT_TRUE(noSoot());
  painter->OnIslandDestroy({});
  EXPECT_FALSE(noSoot()) << "another island reads its paint until its painter says otherwise";
  sootAt({6, 1, 4});
  painter->OnIslandEnter({}).Finish();
  EXPECT_FALSE(noSoot());
}

}  // namespace
}  // namespace skerwind
