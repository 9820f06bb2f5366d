#include <gmock/gmock.h>

#include "game/campaign/campaign.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/level_sprite_baker.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/saved_texture.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using Baker = LevelSpriteBaker;

TEST(LevelSpriteBaker, LaysCellsOutInColumnsNarrowFirst) {
  const Baker::Layout three = Baker::LayOut({6, 6, 7}, {0, 1, 2});
  EXPECT_THAT(three.cells,
              testing::ElementsAre(Rect(0, 0, 7, 7), Rect(0, 8, 7, 7), Rect(0, 16, 8, 8)));
  EXPECT_EQ(three.width, 9);

  // Equal widths go by index, and a narrow island of a higher index before a wider one.
  const Baker::Layout ordered = Baker::LayOut({9, 7, 7}, {0, 2, 1});
  EXPECT_THAT(ordered.cells,
              testing::ElementsAre(Rect(0, 18, 10, 10), Rect(0, 9, 8, 8), Rect(0, 0, 8, 8)));
  EXPECT_EQ(ordered.width, 11);

  // Fifteen cells of 7 and their gaps reach 120: a cell of 8 ends exactly at the top and stays,
  // and the next starts a column at the right edge of the first.
  std::vector<int> widths(15, 6);
  widths.push_back(7);
  std::vector<int> indexes;
  for (int i = 0; i < 17; ++i) indexes.push_back(i);
  const Baker::Layout full = Baker::LayOut(widths, {indexes.begin(), indexes.begin() + 16});
  EXPECT_EQ(full.cells.back(), Rect(0, 120, 8, 8));
  EXPECT_EQ(full.width, 9);
  widths.push_back(7);
  const Baker::Layout over = Baker::LayOut(widths, indexes);
  EXPECT_EQ(over.cells.back(), Rect(9, 0, 8, 8));
  EXPECT_EQ(over.width, 18);
}

TEST(LevelSpriteBaker, SizesTheAtlasAndThePictureFromThePixelsPerUnit) {
  EXPECT_EQ(Baker::AtlasSize(9, 3), Vec2Int(48, 384));
  EXPECT_EQ(Baker::AtlasSize(18, 2), Vec2Int(64, 256));
  EXPECT_EQ(Baker::WorkingSize(3), 64);
  EXPECT_EQ(Baker::WorkingSize(3) * Baker::aa, 512);
  EXPECT_EQ(Baker::WorkingSize(5), 128);
  // A cell of 12 units is 36 pixels, read from the middle of the picture.
  EXPECT_EQ(Baker::SourceRect(64, 36, 36), Rect(14, 14, 36, 36));
}

class LevelSpriteBakerTest : public test::EngineTest {};

TEST_F(LevelSpriteBakerTest, ANewCampaignGetsBlankCellsThatSpritesAreCutFrom) {
  const Ref<Campaign> campaign = Make<Campaign>();
  auto save = std::make_shared<CampaignSave>();
  for (const int width : {6, 6, 7}) {
    auto level = std::make_shared<LevelState>();
    level->index = static_cast<uint8_t>(save->levelStates.size());
    level->width = static_cast<uint8_t>(width);
    save->levelStates.push_back(level);
  }
  campaign->SetCampaignSave(save);
  const Ref<Baker> baker = Make<Baker>(campaign->transform);
  for (Routine<> step = baker->OnCampaigCreation(campaign, nullptr); step.Step();) {
  }
  EXPECT_EQ(save->levelStates[2]->SpriteRect(), Rect(0, 16, 8, 8));
  ASSERT_TRUE(save->levelAtlas);
  const Ref<PixelTexture> atlas = save->levelAtlas->Tex();
  EXPECT_EQ(atlas->Size(), Vec2Int(48, 384));
  EXPECT_EQ(atlas->GetPixel(47, 383), Baker::kBlank);

  Routine<GenInfo> setup = baker->OnCampaignGeneration(campaign);
  ASSERT_TRUE(setup.Step());
  EXPECT_EQ(setup.Current().Text(), "LevelSpriteBaker");
  EXPECT_EQ(campaign->levelSpriteBaker, baker);

  // Not yet baked: a transparent red cell, centred, ten pixels a unit for every layout pixel.
  const Ref<Sprite> sprite = baker->GetSprite(*save->levelStates[1]);
  EXPECT_EQ(sprite->TextureRect(), Rect(0, 24, 21, 21));
  EXPECT_EQ(sprite->Pivot(), Vec2(0.5f));
  EXPECT_EQ(sprite->PixelsPerUnit(), 30);
  EXPECT_EQ(atlas->GetPixel(10, 30), Baker::kBlank);
  EXPECT_NE(baker->GetSprite(*save->levelStates[1]), sprite);
}

}  // namespace
}  // namespace skerwind
